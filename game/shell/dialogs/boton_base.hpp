#pragma once
// The modal dialog every question and alert is made of. On creation it snapshots the screen
// and suspends every other object; a small panel rises from the bottom edge, unfolds to the
// full screen and uncovers the question and up to four options; an option raises user
// event 0-3 on the dialog, whose handler sets what happens on closing and raises event 15;
// the dialog then folds back, leaves through the top edge and ends. Its end resumes the room,
// opens a chained dialog if one was chosen, and runs its action code (message_end).
#include <string>

#include "game/shell/game.hpp"

namespace game {

class boton_base : public Object {
    TB_KIND(boton_base, Object, 1120)
  public:
    ~boton_base() override;

    // Read afresh every frame: the dialog's owner may change them while it is open.
    std::string pregunta;                           // the question, '#' breaks lines
    std::string option1, option2, option3, option4; // "" = no such option
    int numero_end = 0;                             // action code run on closing
    int saliendo = 1;                               // 1 normal exit, -1 dark exit
    int crear_pregunta_secundaria = 0;              // 1 = open a chained dialog on closing
    int objeto_pregunta_secundaria = -1;            // its object number
    double extra_texto_y = 0;                       // question moved down by this many pixels
    tb::SpriteId sprite = tb::no_sprite;            // the snapshot of the screen, owned
    int animation = 0;                              // 0 rise ... 8 leave, 9 ended
    int alpha_background_c = 0;                // darkness of the snapshot, hundredths (0 .. 100)
    int alpha_transition_d = 10;               // blank face over the panel, tenths (10 covered)
    double desplegar_x = 20, desplegar_y = 20; // half-size of the moving panel
    double ycenter = 0;                        // y of the moving panel's centre
    double bgx_temp = 0, bgy_temp = 0;         // the first background layer's offset at opening
    /// The upload dialog's outcome (1 after "GOOD"); action code 15 reads it.
    int prev_room = 0;

    [[nodiscard]] double alpha_background() const { return alpha_background_c / 100.0; }
    [[nodiscard]] double alpha_transition() const { return alpha_transition_d / 10.0; }

    void on_create() final;
    void on_draw(tb::Canvas& c) override;
    void on_user_event(int n) override;
    void on_destroy() override;

    /// Ends the dialog now, skipping its closing animation (the end sequence still runs).
    void terminar_ya();

  protected:
    /// The dialog's own creation: copies, settings and texts (message_init has run).
    virtual void crear() {}
    /// Option k (1-4) was pressed while open. The default closes.
    virtual void opcion(int k) {
        (void)k;
        event_user(15);
    }

  private:
    void message_init();
    void draw_options(tb::Canvas& c, double W, double H);
    void draw_panel(tb::Canvas& c, double x1, double y1, double x2, double y2, bool rim,
                    double face_alpha) const;
    void animate(double W, double H);
    void release_snapshot();
};

/// Creates the object with that number (a dialog 206-267 or the text entry 182) at (x, y);
/// an unknown number creates nothing and returns an empty handle.
tb::Handle crear_por_numero(Game& g, int numero, double x, double y);

} // namespace game
