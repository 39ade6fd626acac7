/*
 * Turns a catalogue row into a running dialog. A number is looked up in a table built at compile
 * time, the matching class is created, and crear fills the question and the labels from the row
 * and the globals. When an option is pressed, opcion copies what the row says into the closing
 * fields and raises event 15 last, because the closing sequence relies on those fields. Numbers
 * outside the catalogue go to the text entry or to creators registered in the hooks.
 */
#include "game/shell/dialogs/catalogue.hpp"

#include <utility>

#include "game/shell/dialogs/seams.hpp"
#include "game/shell/text_entry.hpp"

namespace game {

namespace {

using Fabrica = tb::Handle (*)(tb::World&, double, double);
struct Entrada {
    int numero;
    Fabrica crear;
};

template <std::size_t... I> constexpr auto tabla_de_fabricas(std::index_sequence<I...>) {
    return std::array<Entrada, sizeof...(I)>{
        {{catalogo[I].numero, [](tb::World& w, double x, double y) {
              return w.create<dialogo<catalogo[I].numero>>(x, y);
          }}...}};
}

/// Object number -> creation, for every dialog of the catalogue.
constexpr auto fabricas = tabla_de_fabricas(std::make_index_sequence<catalogo.size()>{});

// A fixed label wins over a text id; an empty slot gives "", which the base dialog takes as no
// option.
std::string etiqueta(const Game& g, const Opcion& o) {
    if (o.fijo) return o.fijo;
    return o.texto >= 0 ? ui::texto(g, o.texto) : std::string();
}

} // namespace

tb::Handle crear_dialogo(tb::World& w, int numero, double x, double y) {
    for (const Entrada& e : fabricas)
        if (e.numero == numero) return e.crear(w, x, y);
    return {};
}

tb::Handle crear_por_numero(Game& g, int numero, double x, double y) {
    if (numero == escribir_estandar::kind_info.id) return g.world.create<escribir_estandar>(x, y);
    if (ficha_de(numero)) return crear_dialogo(g.world, numero, x, y);
    auto it = g.hooks.objetos_por_numero.find(numero);
    if (it != g.hooks.objetos_por_numero.end() && it->second) return it->second(g.world, x, y);
    return {};
}

void dialogo_catalogo::crear() {
    const FichaDialogo& f = ficha();
    Game& g = game();
    Global& gl = global();
    extra_texto_y = f.bajar;

    switch (f.especial) {
    case Especial::empezar_reto:
        if (g.hooks.lista_retos_fila && ui::find_object_named(world(), "lista_retos"))
            reto = g.hooks.lista_retos_fila();
        pregunta = ui::texto(g, 123) + reto.newnamae + "?";
        break;
    case Especial::instrucciones_nivel:
        // The stored level counts from 0 and the world is shown as it is: world 3 with level 4
        // gives "3-5".
        nivel_actual = std::to_string(gl.aventura_mundo_elegido) + "-" +
                       std::to_string(gl.aventura_nivel_elegido + 1);
        pregunta = ui::texto(g, 16) + nivel_actual + "#" + gl.aventura_resumen;
        break;
    case Especial::enviar_personaje:
        pregunta = ui::texto(g, f.pregunta);
        if (g.hooks.galeria_online_upload_tags &&
            ui::find_object_named(world(), "galeria_online_upload"))
            for (const std::string& t : g.hooks.galeria_online_upload_tags())
                string_tags += t + "|";
        break;
    case Especial::datos_de_cuenta:
        // The password itself is never shown: one '*' per character.
        pregunta = ui::texto(g, 210) + ":#" + gl.cuenta_nombre + "#" + ui::texto(g, 211) + ":#" +
                   std::string(ui::utf8_length(gl.cuenta_password), '*');
        break;
    case Especial::pay_money:
        pregunta = ui::texto(g, 260) + std::to_string(gl.temp_alert_pm_cost) + ui::texto(g, 261);
        break;
    case Especial::cliente_no_ve_server:
        // The row's only option has saliendo 0, so opcion leaves this -1 in place.
        saliendo = -1;
        pregunta = ui::texto(g, f.pregunta);
        break;
    default:
        pregunta = f.pregunta_fija ? std::string(f.pregunta_fija) : ui::texto(g, f.pregunta);
        break;
    }

    option1 = etiqueta(g, f.opciones[0]);
    option2 = etiqueta(g, f.opciones[1]);
    option3 = etiqueta(g, f.opciones[2]);
    option4 = etiqueta(g, f.opciones[3]);
}

void dialogo_catalogo::opcion(int k) {
    if (k < 1 || k > 4) return;
    const FichaDialogo& f = ficha();
    const Opcion& o = f.opciones[static_cast<std::size_t>(k - 1)];
    if (!o.existe()) return;
    Game& g = game();

    if (f.especial == Especial::elegir_pincel && k == 3) {
        // The eyedropper: straight back to the editor, no closing animation.
        world().resume_all();
        if (g.hooks.editor_herramienta && ui::find_object_named(world(), "CharEditor_CTRL"))
            g.hooks.editor_herramienta(0, 11);
        // The return skips the code below, so numero_end is not set and event 15 is not raised
        // here.
        terminar_ya();
        return;
    }

    switch (o.ajuste) {
    case Ajuste::cancion_por_defecto:
        global().cancion_por_defecto = o.valor;
        break;
    case Ajuste::galeria_default_order:
        global().galeria_default_order = o.valor;
        break;
    case Ajuste::ninguno:
        break;
    }
    // Zero means unchanged, so a plain close keeps the numero_end the dialog already had.
    if (o.codigo != 0) numero_end = o.codigo;
    if (o.saliendo != 0) saliendo = o.saliendo;
    int cadena = o.cadena;
    // Only an option that already chains is redirected: Yes goes to 238 when logged out and to 228
    // otherwise, while No keeps -1 and just closes.
    if (f.especial == Especial::enviar_personaje && cadena >= 0)
        cadena = global().cuenta_conectada == 0 ? 238 : 228;
    if (cadena >= 0) {
        crear_pregunta_secundaria = 1;
        objeto_pregunta_secundaria = cadena;
    }
    event_user(15);
}

} // namespace game
