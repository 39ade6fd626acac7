/*
 * Describes dialogs as compile-time data and gives each row its own class. The helper functions
 * build the options, the catalogo array holds the rows, and dialogo<N> finds row N while compiling
 * and hands its address to dialogo_catalogo, which reads it when the dialog is created and when an
 * option is pressed. The rows are constant and shared, so whatever changes during a dialog lives
 * in the object or in the globals. To add an ordinary dialog, add a row, raise the array size and,
 * if code names it, add an alias.
 */
#pragma once
// The dialog catalogue: every question and alert of the game as one row of data (object
// number, name, question, options with what each does), and the dialog object built from a
// row. A few dialogs build their question or act on an option in their own way (Especial).
#include <array>
#include <string>

#include "engine/core/handle.hpp"
#include "game/shell/dialogs/boton_base.hpp"
#include "game/shell/hooks.hpp"

namespace game {

/// A global an option sets before closing.
enum class Ajuste { ninguno, cancion_por_defecto, galeria_default_order };

/// Dialogs with behaviour beyond their row.
enum class Especial {
    ninguno,
    empezar_reto,        // copies the chosen challenge row; question 123 + rival + "?"
    instrucciones_nivel, // question 16 + level id + '#' + the level's goal
    enviar_personaje,    // joins the upload keywords; Yes chains to the login alert when logged out
    elegir_pincel,       // fixed Spanish texts; its third option ends the dialog at once
    cliente_no_ve_server, // always leaves dark
    datos_de_cuenta,      // the account's name and its password masked
    pay_money,            // question 260 + price + 261
};

// What one option shows and does. The helpers below fill it by position, so inserting or moving a
// field shifts the values they pass. The defaults describe an empty slot that changes nothing.
struct Opcion {
    int texto = -1;             // label text id; -1 with no `fijo` = no option
    const char* fijo = nullptr; // a fixed label, the same in both languages
    // Index into the action table of message_end.cpp. 0 keeps the dialog's current numero_end, so
    // an option cannot use it to cancel a code set earlier.
    int codigo = 0;             // action code (numero_end)
    int saliendo = 0;           // -1 dark exit, 1 normal exit, 0 leave as it is
    // Any value from 0 up makes opcion set crear_pregunta_secundaria to 1 and pass this number on.
    // It may name an object without a row here, such as the text entry 182.
    int cadena = -1;            // object number of a chained dialog
    // The global written with `valor` as soon as the option is pressed, before the dialog closes,
    // so the action code already sees the new value.
    Ajuste ajuste = Ajuste::ninguno;
    // Ignored when `ajuste` is ninguno; otherwise 0 is a real setting, as in the first option of
    // dialog 221.
    int valor = 0;
    // Must agree with etiqueta. Text id 0 counts as an option; only a negative id without a label
    // means none. opcion ignores a press on such a slot and leaves the dialog open.
    [[nodiscard]] constexpr bool existe() const { return texto >= 0 || fijo != nullptr; }
};

// One dialog. The catalogue fills the fields by position, so their order must match the rows. The
// pointers refer to string literals, which live for the whole program, so a row owns nothing.
struct FichaDialogo {
    // Both the template argument of dialogo<N> and its kind id, so it must be unique: a search
    // stops at the first match, and a second row with the same number would never be found.
    int numero;
    const char* nombre;
    // Used by the default path, enviar_personaje and cliente_no_ve_server. The code for
    // empezar_reto, instrucciones_nivel and pay_money names its ids itself (123, 16, 260 and 261),
    // so changing the id in rows 216, 217 or 265 does not change their text.
    int pregunta; // question text id (-1: built or fixed)
    // When not null it wins over `pregunta`, but only on the default path of crear; row 227 uses
    // it with pregunta -1.
    const char* pregunta_fija;
    int bajar; // extra_texto_y
    Especial especial;
    // Option k sits at index k - 1. A {} keeps the Opcion defaults and so shows no label.
    std::array<Opcion, 4> opciones;
};

namespace catalogo_detalle {
// Shows text t and closes with nothing else: no code, no chain, exit style unchanged. close(107)
// is a Back button that sets no action.
constexpr Opcion close(int t) {
    return {t};
}
// Closes and runs action c, leaving the exit style alone: code(106, 1) gives text 106, codigo 1
// and saliendo 0.
constexpr Opcion code(int t, int c) {
    return {t, nullptr, c};
}
// As code, but with the dark exit: dark(106, 3) gives codigo 3 and saliendo -1.
constexpr Opcion dark(int t, int c) {
    return {t, nullptr, c, -1};
}
// Sets the normal exit instead of keeping the present one: normal(275, 36) writes saliendo 1 even
// over an earlier -1.
constexpr Opcion normal(int t, int c) {
    return {t, nullptr, c, 1};
}
// Closes and opens object n, with no action code: chain(102, 207) leaves numero_end alone and sets
// objeto_pregunta_secundaria to 207.
constexpr Opcion chain(int t, int n) {
    return {t, nullptr, 0, 0, n};
}
// A label outside the text table. The -1 only fills the position; the non-null label is what makes
// existe() true, so passing nullptr would give an empty slot.
constexpr Opcion fixed(const char* label, int c) {
    return {-1, label, c};
}
// Sets global a to v and then runs action c, if there is one. ajuste(129,
// Ajuste::galeria_default_order, 0, 19) sets the order to 0 and runs 19, which restarts the room;
// the song options omit c and only set their value.
constexpr Opcion ajuste(int t, Ajuste a, int v, int c = 0) {
    return {t, nullptr, c, 0, -1, a, v};
}
} // namespace catalogo_detalle

// Accept 106, Back 107, Yes 121, No 122.
inline constexpr auto catalogo = [] {
    using namespace catalogo_detalle;
    // The size must match the rows: one row too many does not compile, and one too few leaves a
    // last place with number 0 and a null name. The numbers have gaps (215, 228 to 230, 233, 235
    // and 267), so a position cannot be worked out from a number: 206 is at index 0, but 216 is at
    // index 9.
    return std::array<FichaDialogo, 56>{{
        {206,
         "pregunta_borrar___",
         101,
         nullptr,
         0,
         Especial::ninguno,
         {{chain(102, 207), chain(103, 208), close(104), {}}}},
        {207,
         "pregunta_borrar_trazos",
         105,
         nullptr,
         0,
         Especial::ninguno,
         {{code(106, 1), close(107), {}, {}}}},
        {208,
         "pregunta_borrar_colores",
         108,
         nullptr,
         0,
         Especial::ninguno,
         {{code(106, 2), close(107), {}, {}}}},
        {209,
         "pregunta_guardar_pj_editado",
         109,
         nullptr,
         0,
         Especial::ninguno,
         {{dark(106, 3), close(107), {}, {}}}},
        {210,
         "pregunta_guardar_pj_editado_publicar",
         110,
         nullptr,
         0,
         Especial::ninguno,
         {{dark(106, 17), close(107), {}, {}}}},
        {211,
         "pregunta_salir_pj_editado",
         111,
         nullptr,
         0,
         Especial::ninguno,
         {{dark(106, 4), close(107), {}, {}}}},
        {212,
         "pregunta_nuevo_personaje",
         112,
         nullptr,
         0,
         Especial::ninguno,
         {{dark(113, 5), dark(114, 6), close(107), {}}}},
        {213,
         "pregunta_editar_personaje",
         115,
         nullptr,
         0,
         Especial::ninguno,
         {{dark(116, 7), chain(117, 214), dark(118, 20), close(107)}}},
        {214,
         "pregunta_borrar_personaje",
         119,
         nullptr,
         0,
         Especial::ninguno,
         {{code(106, 8), close(107), {}, {}}}},
        {216,
         "pregunta_empezar_reto",
         123,
         nullptr,
         0,
         Especial::empezar_reto,
         {{dark(121, 10), code(122, 11), {}, {}}}},
        {217,
         "pregunta_instrucciones_nivel",
         16,
         nullptr,
         0,
         Especial::instrucciones_nivel,
         {{dark(124, 12), close(107), {}, {}}}},
        {218,
         "pregunta_enviar_personaje",
         125,
         nullptr,
         0,
         Especial::enviar_personaje,
         {{chain(121, 228), close(122), {}, {}}}},
        {219,
         "pregunta_descargar_personaje",
         126,
         nullptr,
         0,
         Especial::ninguno,
         {{chain(121, 229), close(122), {}, {}}}},
        {220,
         "pregunta_reportar_skin",
         127,
         nullptr,
         0,
         Especial::ninguno,
         {{chain(121, 182), close(122), {}, {}}}},
        {221,
         "pregunta_ordenar_skins_galeria",
         128,
         nullptr,
         0,
         Especial::ninguno,
         {{ajuste(129, Ajuste::galeria_default_order, 0, 19),
           ajuste(130, Ajuste::galeria_default_order, 1, 19),
           ajuste(131, Ajuste::galeria_default_order, 2, 19),
           {}}}},
        {222,
         "pregunta_eliminar_skin",
         132,
         nullptr,
         0,
         Especial::ninguno,
         {{chain(121, 235), close(122), {}, {}}}},
        {223,
         "pregunta_salir_del_juego",
         133,
         nullptr,
         0,
         Especial::ninguno,
         {{dark(121, 22), close(122), {}, {}}}},
        {224,
         "pregunta_cambiar_musicaDef1",
         134,
         nullptr,
         0,
         Especial::ninguno,
         {{ajuste(135, Ajuste::cancion_por_defecto, 0),
           ajuste(136, Ajuste::cancion_por_defecto, 4),
           ajuste(137, Ajuste::cancion_por_defecto, 2),
           {}}}},
        {225,
         "pregunta_cambiar_musicaDef2",
         134,
         nullptr,
         0,
         Especial::ninguno,
         {{ajuste(135, Ajuste::cancion_por_defecto, 0), ajuste(136, Ajuste::cancion_por_defecto, 4),
           ajuste(137, Ajuste::cancion_por_defecto, 2),
           ajuste(138, Ajuste::cancion_por_defecto, 3)}}},
        {226,
         "alert_guardar_pj_sinnombre",
         139,
         nullptr,
         0,
         Especial::ninguno,
         {{close(106), {}, {}, {}}}},
        {227,
         "alert_editar_elegir_pincel",
         -1,
         "Elige una herramienta:",
         0,
         Especial::elegir_pincel,
         {{fixed("Lápiz", 13), fixed("Lápiz grueso", 14), fixed("Chupador", 0), {}}}},
        {231,
         "alert_error_inesperado",
         144,
         nullptr,
         0,
         Especial::ninguno,
         {{close(106), {}, {}, {}}}},
        {232,
         "alert_reporte_skin_vacio",
         145,
         nullptr,
         0,
         Especial::ninguno,
         {{close(106), {}, {}, {}}}},
        {234,
         "alert_cliente_no_ve_server",
         147,
         nullptr,
         0,
         Especial::cliente_no_ve_server,
         {{code(106, 18), {}, {}, {}}}},
        {236,
         "alert_bienvenido_galeria",
         150,
         nullptr,
         72,
         Especial::ninguno,
         {{chain(106, 237), {}, {}, {}}}},
        {237,
         "alert_bienvenido_galeria2",
         151,
         nullptr,
         72,
         Especial::ninguno,
         {{code(106, 23), {}, {}, {}}}},
        {238,
         "alert_solo_para_usuarios_reg",
         152,
         nullptr,
         0,
         Especial::ninguno,
         {{dark(153, 24), code(107, 25), {}, {}}}},
        {239,
         "alert_mas_para_usuarios_reg",
         233,
         nullptr,
         0,
         Especial::ninguno,
         {{dark(153, 24), code(234, 33), {}, {}}}},
        {240,
         "alert_version_desactualizada",
         154,
         nullptr,
         0,
         Especial::ninguno,
         {{dark(155, 26), {}, {}, {}}}},
        {241,
         "alert_online_solo_windows",
         253,
         nullptr,
         0,
         Especial::ninguno,
         {{dark(155, 26), {}, {}, {}}}},
        {242,
         "alert_login_good",
         204,
         nullptr,
         80,
         Especial::ninguno,
         {{dark(106, 27), {}, {}, {}}}},
        {243, "alert_login_bad", 205, nullptr, 0, Especial::ninguno, {{dark(106, 27), {}, {}, {}}}},
        {244,
         "alert_borrar_partida",
         208,
         nullptr,
         0,
         Especial::ninguno,
         {{chain(121, 245), close(122), {}, {}}}},
        {245,
         "alert_borrar_partida2",
         209,
         nullptr,
         0,
         Especial::ninguno,
         {{dark(121, 28), close(122), {}, {}}}},
        {246,
         "alert_datos_de_cuenta",
         -1,
         nullptr,
         48,
         Especial::datos_de_cuenta,
         {{close(106), chain(212, 247), {}, {}}}},
        {247,
         "alert_cerrar_sesion",
         213,
         nullptr,
         0,
         Especial::ninguno,
         {{dark(121, 29), close(122), {}, {}}}},
        {248,
         "alert_registro_bueno",
         218,
         nullptr,
         62,
         Especial::ninguno,
         {{dark(106, 31), {}, {}, {}}}},
        {249,
         "alert_registro_malo1",
         219,
         nullptr,
         0,
         Especial::ninguno,
         {{dark(106, 30), {}, {}, {}}}},
        {250,
         "alert_registro_malo2",
         220,
         nullptr,
         0,
         Especial::ninguno,
         {{dark(106, 30), {}, {}, {}}}},
        {251,
         "alert_registro_malo3",
         221,
         nullptr,
         0,
         Especial::ninguno,
         {{dark(106, 30), {}, {}, {}}}},
        {252,
         "alert_registro_malo4",
         222,
         nullptr,
         0,
         Especial::ninguno,
         {{dark(106, 30), {}, {}, {}}}},
        {253, "alert_easter1", 223, nullptr, 0, Especial::ninguno, {{close(106), {}, {}, {}}}},
        {254, "alert_easter2", 224, nullptr, 72, Especial::ninguno, {{close(226), {}, {}, {}}}},
        {255, "alert_easter3", 225, nullptr, 48, Especial::ninguno, {{close(106), {}, {}, {}}}},
        {256, "alert_easter4", 254, nullptr, 48, Especial::ninguno, {{close(106), {}, {}, {}}}},
        {257, "alert_easter5", 255, nullptr, 48, Especial::ninguno, {{close(106), {}, {}, {}}}},
        {258, "alert_trofeo1", 227, nullptr, 0, Especial::ninguno, {{close(106), {}, {}, {}}}},
        {259, "alert_trofeo2", 228, nullptr, 0, Especial::ninguno, {{close(106), {}, {}, {}}}},
        {260, "alert_trofeo3", 229, nullptr, 0, Especial::ninguno, {{close(106), {}, {}, {}}}},
        {261,
         "alert_desbloquear_musicaOV",
         230,
         nullptr,
         48,
         Especial::ninguno,
         {{close(106), {}, {}, {}}}},
        {262,
         "alert_gal_sin_conex",
         232,
         nullptr,
         48,
         Especial::ninguno,
         {{code(106, 32), {}, {}, {}}}},
        {263,
         "alert_gal_sin_results",
         239,
         nullptr,
         48,
         Especial::ninguno,
         {{code(106, 34), {}, {}, {}}}},
        {264, "alert_no_money", 259, nullptr, 48, Especial::ninguno, {{close(106), {}, {}, {}}}},
        {265,
         "alert_pay_money",
         260,
         nullptr,
         32,
         Especial::pay_money,
         {{code(121, 35), close(122), {}, {}}}},
        {266,
         "alert_fin_de_juego_end_mal",
         274,
         nullptr,
         0,
         Especial::ninguno,
         {{normal(275, 36), dark(276, 37), {}, {}}}},
        // A LAN battle whose other machine went silent or closed the link.
        {268,
         "alert_conexion_perdida",
         232,
         nullptr,
         0,
         Especial::ninguno,
         {{dark(106, 18), {}, {}, {}}}},
    }};
}();

/// The index of dialog `numero`'s row, or -1. (Compile-time checks use the index: comparing a
/// global's address is not a constant expression under the address sanitizer.)
constexpr int indice_ficha(int numero) {
    // A linear search, so the rows need no particular order; 206 gives 0, 216 gives 9 and 215
    // gives -1.
    for (std::size_t i = 0; i < catalogo.size(); ++i)
        if (catalogo[i].numero == numero) return static_cast<int>(i);
    return -1;
}

/// The row of dialog `numero`, or nullptr.
constexpr const FichaDialogo* ficha_de(int numero) {
    const int i = indice_ficha(numero);
    // The pointer refers to the constant catalogue itself, so it stays valid for the whole program
    // and must not be freed.
    return i < 0 ? nullptr : &catalogo[static_cast<std::size_t>(i)];
}

/// A dialog of the catalogue.
class dialogo_catalogo : public boton_base {
    TB_KIND(dialogo_catalogo, boton_base, 1121)
  public:
    // Keeps the address of f, not a copy, so f must outlive the dialog. Rows of the catalogue do;
    // a temporary would not.
    explicit dialogo_catalogo(const FichaDialogo& f) : ficha_(&f) {}
    [[nodiscard]] const FichaDialogo& ficha() const { return *ficha_; }

    // Filled in crear when the challenge list exists and its hook is set, otherwise left at its
    // defaults. Action 10 reads it back from the closing dialog, so the choice is fixed when the
    // question opens.
    RetoElegido reto;         // pregunta_empezar_reto: other_record, newid, newnamae, newestado
    // Grows by one keyword at a time in crear: "a" and "b" give "a|b|". It stays empty when the
    // upload object or its hook is absent.
    std::string string_tags;  // pregunta_enviar_personaje: the keywords, each followed by '|'
    std::string nivel_actual; // pregunta_instrucciones_nivel: the level id, "3-5"

  protected:
    void crear() override;
    // Replaces the default, which would only close: the row's effects must be stored before event
    // 15 starts the closing.
    void opcion(int k) override;

  private:
    const FichaDialogo* ficha_;
};

/// The dialog with object number N; its kind carries the catalogue's name.
template <int N> class dialogo : public dialogo_catalogo {
  public:
    // Stops a wrong number while compiling: dialogo<215> fails here, since indice_ficha(215) is
    // -1. The kind name and the constructor below rely on the row being found.
    static_assert(indice_ficha(N) >= 0, "no such dialog in the catalogue");
    // dialogo<206> gets id 206 and the name "pregunta_borrar___". Code that needs a number can
    // read it from here, as action 8 does with alert_error_inesperado::kind_info.id, rather than
    // repeat it.
    static constexpr ::tb::KindInfo kind_info{
        N, catalogo[static_cast<std::size_t>(indice_ficha(N))].nombre};
    using parent_type = dialogo_catalogo;
    using self_type = dialogo;
    dialogo() : dialogo_catalogo(*ficha_de(N)) {}
};

using pregunta_borrar___ = dialogo<206>;
using pregunta_borrar_trazos = dialogo<207>;
using pregunta_borrar_colores = dialogo<208>;
using pregunta_guardar_pj_editado = dialogo<209>;
using pregunta_guardar_pj_editado_publicar = dialogo<210>;
using pregunta_salir_pj_editado = dialogo<211>;
using pregunta_nuevo_personaje = dialogo<212>;
using pregunta_editar_personaje = dialogo<213>;
using pregunta_borrar_personaje = dialogo<214>;
using pregunta_empezar_reto = dialogo<216>;
using pregunta_instrucciones_nivel = dialogo<217>;
using pregunta_enviar_personaje = dialogo<218>;
using pregunta_descargar_personaje = dialogo<219>;
using pregunta_reportar_skin = dialogo<220>;
using pregunta_ordenar_skins_galeria = dialogo<221>;
using pregunta_eliminar_skin = dialogo<222>;
using pregunta_salir_del_juego = dialogo<223>;
using pregunta_cambiar_musicaDef1 = dialogo<224>;
using pregunta_cambiar_musicaDef2 = dialogo<225>;
using alert_guardar_pj_sinnombre = dialogo<226>;
using alert_editar_elegir_pincel = dialogo<227>;
using alert_error_inesperado = dialogo<231>;
using alert_reporte_skin_vacio = dialogo<232>;
using alert_cliente_no_ve_server = dialogo<234>;
using alert_bienvenido_galeria = dialogo<236>;
using alert_bienvenido_galeria2 = dialogo<237>;
using alert_solo_para_usuarios_reg = dialogo<238>;
using alert_mas_para_usuarios_reg = dialogo<239>;
using alert_version_desactualizada = dialogo<240>;
using alert_online_solo_windows = dialogo<241>;
using alert_login_good = dialogo<242>;
using alert_login_bad = dialogo<243>;
using alert_borrar_partida = dialogo<244>;
using alert_borrar_partida2 = dialogo<245>;
using alert_datos_de_cuenta = dialogo<246>;
using alert_cerrar_sesion = dialogo<247>;
using alert_registro_bueno = dialogo<248>;
using alert_registro_malo1 = dialogo<249>;
using alert_registro_malo2 = dialogo<250>;
using alert_registro_malo3 = dialogo<251>;
using alert_registro_malo4 = dialogo<252>;
using alert_easter1 = dialogo<253>;
using alert_easter2 = dialogo<254>;
using alert_easter3 = dialogo<255>;
using alert_easter4 = dialogo<256>;
using alert_easter5 = dialogo<257>;
using alert_trofeo1 = dialogo<258>;
using alert_trofeo2 = dialogo<259>;
using alert_trofeo3 = dialogo<260>;
using alert_desbloquear_musicaOV = dialogo<261>;
using alert_gal_sin_conex = dialogo<262>;
using alert_gal_sin_results = dialogo<263>;
using alert_no_money = dialogo<264>;
using alert_pay_money = dialogo<265>;
using alert_fin_de_juego_end_mal = dialogo<266>;
using alert_conexion_perdida = dialogo<268>;

/// Creates catalogue dialog `numero` at (x, y); an empty handle when it is not in the catalogue.
tb::Handle crear_dialogo(tb::World& w, int numero, double x, double y);

} // namespace game
