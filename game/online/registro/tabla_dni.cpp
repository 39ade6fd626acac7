#include "game/online/registro/tabla_dni.hpp"

#include "game/online/registro/vista_partida.hpp"

namespace game {

const FilaDni& get_dni(const TablaDni& tabla, int dni) {
    if (dni < 0 || dni >= kinds_dni || !tabla[static_cast<std::size_t>(dni)].crear) return tabla[0];
    return tabla[static_cast<std::size_t>(dni)];
}

tb::Handle crear_por_dni(const TablaDni& tabla, tb::World& w, int dni, double x, double y) {
    const FilaDni& f = get_dni(tabla, dni);
    return f.crear ? f.crear(w, x, y) : tb::noone;
}

namespace {
// The row that speaks for an object of kind `dni`, if the object really is of the row's kind
// (a bad number from a peer must never make a row read an object as another kind).
const FilaDni* fila_de(const TablaDni& tabla, const tb::Instance& o, int dni) {
    if (dni < 0 || dni >= kinds_dni) return nullptr;
    const FilaDni& f = tabla[static_cast<std::size_t>(dni)];
    return (f.crear && o.is_a(f.kind)) ? &f : nullptr;
}
} // namespace

std::uint16_t extra_de(const TablaDni& tabla, const tb::Instance& o, int dni, VistaPartida& v) {
    const FilaDni* f = fila_de(tabla, o, dni);
    return (f && f->escribir) ? f->escribir(o, v) : 0;
}

void aplicar_extra(const TablaDni& tabla, tb::Instance& copia, int dni, std::uint16_t extra,
                   VistaPartida& v) {
    if (const FilaDni* f = fila_de(tabla, copia, dni); f && f->aplicar) f->aplicar(copia, extra, v);
}

std::uint16_t escribir_marco(const tb::Instance& o, VistaPartida&) {
    return empaquetar_marco(o.image_index);
}
void aplicar_marco(tb::Instance& o, std::uint16_t extra, VistaPartida&) {
    if (const auto m = desempaquetar_marco(extra)) o.image_index = *m;
}

std::uint16_t escribir_monedas(const tb::Instance&, VistaPartida& v) {
    const int* a1 = v.ahorros(1);
    const int* a2 = v.ahorros(2);
    return empaquetar_monedas(a1 ? *a1 : 0, a2 ? *a2 : 0);
}
void aplicar_monedas(tb::Instance&, std::uint16_t extra, VistaPartida& v) {
    const Monedas m = desempaquetar_monedas(extra);
    if (int* a1 = v.ahorros(1)) *a1 = m.ahorros1;
    if (int* a2 = v.ahorros(2)) *a2 = m.ahorros2;
}

} // namespace game
