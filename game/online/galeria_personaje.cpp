/*
 * Runs one gallery character's page and the workers that download, like, report or delete it. The
 * page unpacks the record left in the globals, asks the service whether this account has liked the
 * character and whether it is the author, then redraws from its own fields on each draw. Buttons
 * and failed replies mostly leave an object number in `crear_objeto`, which the end of `on_draw`
 * turns into an object. The download and like workers read the live page, while the report and
 * delete dialogs read ids the page stored in the globals beforehand. Each worker sends its request
 * once and settles on the reply in `on_async`.
 */
#include "game/online/galeria_personaje.hpp"

#include "game/characters/monigote.hpp"
#include "game/online/pantallas_web.hpp"
#include "game/online/web_wire.hpp"
#include "game/shell/dialogs/seams.hpp"
#include "game/shell/header.hpp"
#include "game/shell/room_setup.hpp"
#include "game/shell/strings.hpp"
#include "game/shell/text_ids.hpp"
#include "game/shell/widgets_buttons.hpp"
#include "game/shell/widgets_text.hpp"

namespace game {

namespace {

// Object numbers for `crear_objeto`, which `on_draw` hands to `crear_por_numero`.
constexpr int pregunta_descargar_personaje = 219, pregunta_reportar_skin = 220,
              pregunta_eliminar_skin = 222, alert_error_inesperado = 231,
              alert_solo_para_usuarios_reg = 238;
constexpr int codigo_volver_galeria_descarga = 16, codigo_volver_galeria_eliminado = 21;
constexpr const char* sala_galeria = "rm_galeria_online_view";

// Null when no page exists in the world, so callers test the result before using it.
galeria_online_download* pagina(const tb::World& w) {
    return w.first<galeria_online_download>();
}

// A completed request is not yet a success: the service can answer with another text, so the body
// must match as well.
bool es_good(const tb::AsyncEvent& e, Respuesta r) {
    return r == Respuesta::completa && respuesta_es(e.result, wire::reply_good);
}

} // namespace

// ---- page ----------------------------------------------------------------------------------

double galeria_online_download::figura_x() const {
    // The middle of the view's right half, moved 32 px right: a view 1280 px wide starting at 0
    // gives 960 + 32 = 992.
    const ViewRect v = view_rect(world());
    return v.x + v.w * 3 / 4 + 32;
}
double galeria_online_download::figura_y() const {
    const double h = world().room_height > 0 ? world().room_height : view_rect(world()).h;
    return h / 2;
}
double galeria_online_download::fila_botones_y() const {
    const ViewRect v = view_rect(world());
    return v.y + v.h - 56;
}
double galeria_online_download::boton_like_x() const {
    // Shared by the drawing and the like worker, so the ring effect appears where the button
    // stands.
    return view_rect(world()).x + 330;
}
double galeria_online_download::boton_esquina_x() const {
    const ViewRect v = view_rect(world());
    return v.x + v.w - 56;
}

void galeria_online_download::on_create() {
    Game& g = game();
    Global& gl = global();
    resoluciones(g);
    web::fondo_menu(g);
    const std::optional<ficha_galeria> f = ficha_de_texto(gl.gallery_downloading_data);
    if (!f || (*f)[ficha::id].empty()) {
        // No record was handed over: there is nothing to show.
        world().room_goto(sala_galeria);
        return;
    }
    ficha = *f;
    header_title = ficha[ficha::nombre];
    colores = colores_de_ficha(ficha);
    tags.clear();
    // Each keyword carries its own '|', so "red|cat|" can leave an empty piece after the last one;
    // empty pieces are dropped. The vector returned by the lambda lives as long as the loop, which
    // makes moving its strings out valid.
    for (std::string& t : [&] {
             std::vector<std::string> partes;
             string_split_into(partes, ficha[ficha::tags], wire::galeria_separador_tags);
             return partes;
         }())
        if (!t.empty()) tags.push_back(std::move(t));
    nlikes = numero_de_ficha(ficha[ficha::likes]);
    ndescargas = numero_de_ficha(ficha[ficha::descargas]);
    autor = ficha[ficha::autor];
    id_skin = ficha[ficha::id];
    // Without a valid picture `garabato` keeps its transparent default and no sprite is made: the
    // page draws the bare figure, and a download still has a layer to save.
    if (std::optional<tb::Image> img = leer_miniatura(g, gl.gallery_downloading_surface)) {
        // The pixels stay in `garabato` after the sprite is made, because the download dialog
        // saves the image and not the sprite.
        garabato = std::move(*img);
        const tb::SpriteId s = g.canvas().sprite_create_from_image(garabato, 0, 0);
        if (s != tb::no_sprite) garabato_sprite = SpriteOwner(g.canvas(), s);
    }

    // Two independent requests; their replies may come in either order, and each `PeticionWeb`
    // picks out its own in `on_async`.
    post_like.enviar(
        g, endpoint::galeria_get_like,
        {{"idskin", id_skin}, {"user", gl.cuenta_nombre}, {"pass", gl.cuenta_password}});
    post_duenio.enviar(
        g, endpoint::get_user_id,
        {{"user", gl.cuenta_nombre}, {"pass", gl.cuenta_password}, {"skin", id_skin}});
    gl.id_skin_para_eliminar = id_skin;
    // With a display 1280 px wide and a banner of 320, the left edge is 1280 - 320 - 2 = 958.
    if (g.is_android() && g.services.adverts && g.services.display) {
        tb::io::Adverts& a = *g.services.adverts;
        const Display& d = *g.services.display;
        // Bottom right, 2 px in from both edges.
        a.add_banner_at(gl.publicidad_id, 0, d.display_width() - a.banner_width() - 2,
                        d.display_height() - a.banner_height() - 2);
    }
}

void galeria_online_download::on_destroy() {
    if (game().is_android()) ui::quitar_banner(game());
}

// Both requests look at each event. A failed like query raises the error alert, but a failed
// ownership query is silent: `id_usuario_actual` stays unset and the corner button goes on
// offering the report.
void galeria_online_download::on_async(const tb::AsyncEvent& e) {
    const Respuesta like = post_like.leer(e);
    if (like == Respuesta::completa && respuesta_es(e.result, wire::reply_good)) img_likes = 1;
    if (like == Respuesta::fallida) crear_objeto = alert_error_inesperado;
    if (post_duenio.leer(e) == Respuesta::completa) id_usuario_actual = e.result;
}

void galeria_online_download::on_draw(tb::Canvas& c) {
    Game& g = game();
    Global& gl = global();
    const ViewRect v = view_rect(world());

    // 1. Shadow, figure and picture.
    const double fx = figura_x(), fy = figura_y();
    c.draw_set_color(tb::c_black);
    c.draw_set_alpha(0.5);
    c.draw_ellipse(fx - 90, fy + 176, fx + 90, fy + 206, false);
    // Alpha and colour persist on the canvas, so both are restored here; otherwise the figure
    // would come out half transparent.
    c.draw_set_alpha(1);
    c.draw_set_color(tb::c_white);
    monigote m;
    m.set_colores(colores);
    m.player_x = fx;
    m.player_y = fy;
    m.scale = 2;
    draw_monigote(c, m, Pose::normal);
    // Same position and scale as the figure, and drawn after it, so that the doodle lies on top of
    // the body.
    if (garabato_sprite.id() != tb::no_sprite)
        draw_garabato(c, {garabato_sprite.id(), 0}, fx, fy, 2);

    // 2. The panel on the left: author and keywords.
    c.draw_set_font(g.font("fnt_buttonsSXL"));
    c.draw_set_halign(tb::HAlign::Left);
    c.draw_set_valign(tb::VAlign::Top);
    const double px = v.x + 40;
    draw_text_border(c, px, 100, ui::texto(g, txt::created_by_prefix) + autor, 2);
    draw_text_border(c, px, 150, ui::texto(g, txt::keywords), 2);
    // The first keyword sits at 196 and each next one 40 px lower, so the third is at 276.
    double y = 196;
    for (const std::string& t : tags) {
        draw_text_border(c, px + 16, y, "\xC2\xB7" + t, 2);
        y += 40;
    }

    // 3. The header, titled with the character's name.
    draw_header(*this, c, header_title);

    // 4. The bottom row: download and likes, each with its count.
    const double by = fila_botones_y();
    const tb::SpriteId iconos = g.sprite("spr_iconos_galeria");
    if (draw_boton_sprite(g, c, px + 40, by, iconos, iconos, icono_galeria::descargar) == 1)
        crear_objeto = pregunta_descargar_personaje;
    draw_botonSXL_const(g, c, px + 160, by, std::to_string(ndescargas), 120);
    // The like worker destroys itself on its reply, so finding one means a like is still on its
    // way and a second press must not send another.
    const bool trabajando = world().any<alert_enviar_like>();
    // The draw call has to stay first in this condition: `&&` stops at the first false term, so
    // testing the other two before it would make the button vanish once liked or while sending.
    if (draw_boton_sprite(g, c, boton_like_x(), by, iconos, iconos,
                          img_likes == 0 ? icono_galeria::like : icono_galeria::liked) == 1 &&
        img_likes == 0 && !trabajando) {
        if (gl.cuenta_conectada == 0)
            crear_objeto = alert_solo_para_usuarios_reg;
        else
            world().create<alert_enviar_like>(0, 0);
    }
    draw_botonSXL_const(g, c, boton_like_x() + 120, by, std::to_string(nlikes), 120);

    // 5. Report, or delete once the service says the account is the author.
    const bool propio = respuesta_es(id_usuario_actual, wire::reply_good);
    if (draw_boton_sprite(g, c, boton_esquina_x(), boton_esquina_y(), iconos, iconos,
                          propio ? icono_galeria::eliminar : icono_galeria::reportar) == 1) {
        // The id goes into the globals before the question is created, because the dialog that
        // sends the request reads it from there.
        if (propio) {
            gl.id_skin_para_eliminar = id_skin;
            crear_objeto = pregunta_eliminar_skin;
        } else {
            gl.id_skin_reportada = id_skin;
            crear_objeto = pregunta_reportar_skin;
        }
    }

    // 6. The chosen object, after the drawing.
    if (crear_objeto >= 0) {
        // Cleared before creating, so one choice makes one object and not one per frame. The field
        // holds a single number: if two are set before this point, the later wins.
        const int k = crear_objeto;
        crear_objeto = -1;
        (void)crear_por_numero(g, k, 0, 0);
    }
}

void galeria_online_download::on_user_event(int n) {
    if (n != 15) return;
    web::guardar_fondo_menu(game());
    world().room_goto(sala_galeria);
}

// ---- download dialog -----------------------------------------------------------------------

void alert_personajes_bajando::crear() {
    Game& g = game();
    const galeria_online_download* p = pagina(world());
    if (p) {
        global().archivo_editor = "";
        if (auto id = save_character(g, p->ficha[ficha::nombre], p->colores, p->garabato, ""))
            carpeta = *id;
    }
    option1 = ui::texto(g, txt::accept);
    // `carpeta` is still empty if the page was gone or the save failed. Past this return `p` is
    // therefore known to be non-null, which the request below relies on.
    if (carpeta.empty()) {
        pregunta = ui::texto(g, txt::unexpected_error_retry);
        return;
    }
    pregunta = ui::texto(g, txt::character_downloaded);
    numero_end = codigo_volver_galeria_descarga;
    saliendo = -1;
    // Sent after the save, so a failed save is never counted as a download.
    post.enviar(g, endpoint::galeria_set_down, {{"idskin", p->id_skin}});
}

void alert_personajes_bajando::on_async(const tb::AsyncEvent& e) {
    // The text shown does not depend on this reply: the character is already saved, even if the
    // count fails.
    if (post.leer(e) == Respuesta::completa) respuesta = e.result;
}

void alert_personajes_bajando::opcion(int k) {
    if (k == 1) event_user(15);
}

// ---- like worker ---------------------------------------------------------------------------

void alert_enviar_like::on_create() {
    const galeria_online_download* p = pagina(world());
    if (!p) {
        instance_destroy();
        return;
    }
    const Global& gl = global();
    post.enviar(game(), endpoint::galeria_like,
                {{"idskin", p->id_skin}, {"user", gl.cuenta_nombre}, {"pass", gl.cuenta_password}});
}

void alert_enviar_like::on_async(const tb::AsyncEvent& e) {
    const Respuesta r = post.leer(e);
    // Events that settle nothing for this request must leave here; otherwise they would fall into
    // the error branch and end the worker early.
    if (r == Respuesta::ninguna) return;
    // Looked up again and not kept from `on_create`, since the page may have gone while the
    // request travelled.
    galeria_online_download* p = pagina(world());
    if (es_good(e, r) && p) {
        // The count is raised locally, from 12 to 13 say, without asking the service again.
        // `img_likes` switches the icon and blocks further likes.
        p->nlikes += 1;
        p->img_likes = 1;
        game().particles.effect(tb::EffectKind::Ring, p->boton_like_x(), p->fila_botones_y(),
                                tb::EffectSize::Large, tb::make_color_rgb(0xe2, 0x3d, 0x28));
    } else if (p) {
        // The page shows the alert at the end of its next draw; `img_likes` is untouched, so the
        // player can try again.
        p->crear_objeto = alert_error_inesperado;
    }
    instance_destroy();
}

// ---- report dialog -------------------------------------------------------------------------

void alert_reporte_skin_enviado::crear() {
    const Global& gl = global();
    pregunta = ui::texto(game(), txt::sending);
    post.enviar(game(), endpoint::galeria_report,
                {{"idskin", gl.id_skin_reportada}, {"motivo", gl.motivo_skin_reportada}});
}

void alert_reporte_skin_enviado::on_async(const tb::AsyncEvent& e) {
    const Respuesta r = post.leer(e);
    if (r == Respuesta::ninguna) return;
    pregunta = ui::texto(game(), es_good(e, r) ? txt::report_sent : txt::unexpected_error_retry);
    // Accept gets its text only now, and `opcion` uses that as the sign that the reply has
    // arrived.
    option1 = ui::texto(game(), txt::accept);
}

void alert_reporte_skin_enviado::opcion(int k) {
    // While the report is being sent `option1` has no text, so choosing it does not close the
    // dialog.
    if (k == 1 && !option1.empty()) event_user(15);
}

// ---- delete dialog -------------------------------------------------------------------------

void alert_personajes_eliminando::crear() {
    const Global& gl = global();
    pregunta = ui::texto(game(), txt::deleting);
    post.enviar(game(), endpoint::galeria_delete,
                {{"skinid", gl.id_skin_para_eliminar},
                 {"user", gl.cuenta_nombre},
                 {"pass", gl.cuenta_password}});
}

void alert_personajes_eliminando::on_async(const tb::AsyncEvent& e) {
    const Respuesta r = post.leer(e);
    if (r == Respuesta::ninguna) return;
    eliminado = es_good(e, r) ? 1 : 0;
    pregunta =
        ui::texto(game(), eliminado != 0 ? txt::character_deleted : txt::unexpected_error_retry);
    option1 = ui::texto(game(), txt::accept);
    // The exit code is set only after a confirmed delete; after a failure Accept closes the dialog
    // and the page stays.
    if (eliminado != 0) {
        numero_end = codigo_volver_galeria_eliminado;
        saliendo = -1;
    }
}

void alert_personajes_eliminando::opcion(int k) {
    // As in the report dialog, Accept does nothing until the reply has given it a text.
    if (k == 1 && !option1.empty()) event_user(15);
}

} // namespace game
