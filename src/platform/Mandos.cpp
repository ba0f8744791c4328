#include "platform/Mandos.h"

#include "platform/Biblioteca.h"

#include <SDL.h>
#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <thread>

namespace {

#define TRIBULON_JOY_FUNCTIONS(F) \
    F(SDL_SetHint) F(SDL_InitSubSystem) F(SDL_QuitSubSystem) F(SDL_GetError) \
    F(SDL_JoystickUpdate) F(SDL_PeepEvents) F(SDL_JoystickOpen) F(SDL_JoystickClose) \
    F(SDL_JoystickInstanceID) F(SDL_JoystickName) F(SDL_JoystickNumButtons) F(SDL_JoystickFromInstanceID) \
    F(SDL_JoystickEventState) F(SDL_FlushEvents)

struct SdlJoy {
#define TRIBULON_JOY_POINTER(name) decltype(&::name) name = nullptr;
    TRIBULON_JOY_FUNCTIONS(TRIBULON_JOY_POINTER)
#undef TRIBULON_JOY_POINTER
    QString problem;
};

const SdlJoy &sdlJoy()
{
    static const SdlJoy library = [] {
        SdlJoy l;
        void *sdl = ::dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!sdl) {
            l.problem = QString::fromLocal8Bit(::dlerror());
            return l;
        }
#define TRIBULON_JOY_FIND(name) buscarFuncion(sdl, l.name, #name, "SDL2", l.problem);
        TRIBULON_JOY_FUNCTIONS(TRIBULON_JOY_FIND)
#undef TRIBULON_JOY_FIND
        return l;
    }();
    return library;
}
#undef TRIBULON_JOY_FUNCTIONS

// SDL's joystick events, taken from its queue without pumping the rest of it (the game has
// no SDL window; the sound thread's SDL is audio alone). SDL stamps a button's event when
// it reads the controller, so a thread reads them every half millisecond and keeps what it
// read for the game's next reading; every call into SDL's joysticks is made under one lock.
class SdlFuente : public FuenteDeMandos {
public:
    ~SdlFuente() override { cerrar(); }

    bool abrir(QString *porque) override
    {
        if (m_abierta)
            return true;
        const SdlJoy &l = sdlJoy();
        if (!l.problem.isEmpty()) {
            *porque = l.problem;
            return false;
        }
        m_api = &l;
        m_api->SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        m_api->SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        if (m_api->SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) {
            *porque = QString::fromUtf8(m_api->SDL_GetError());
            return false;
        }
        m_api->SDL_JoystickEventState(SDL_ENABLE);
        m_abierta = true;
        m_seguir = true;
        m_hilo = std::thread([this] { muestrear(); });
        // Where the system lets it, the reading thread goes ahead of busy ones, so that a
        // press is stamped when it comes even while the machine is loaded; elsewhere it
        // runs as any thread does.
        sched_param prioridad{};
        prioridad.sched_priority = 1;
        pthread_setschedparam(m_hilo.native_handle(), SCHED_FIFO, &prioridad);
        return true;
    }

    void cerrar() override
    {
        if (!m_abierta)
            return;
        m_seguir = false;
        m_hilo.join();
        const std::lock_guard lock(m_mutex);
        for (auto &[id, joy] : m_abiertos)
            m_api->SDL_JoystickClose(joy);
        m_abiertos.clear();
        m_leidos.clear();
        m_api->SDL_FlushEvents(SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED);
        m_api->SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        m_abierta = false;
    }

    std::vector<EventoDeMando> leer() override
    {
        if (!m_abierta)
            return {};
        const std::lock_guard lock(m_mutex);
        leerSdl();  // what happened since the thread's last reading, too
        return std::exchange(m_leidos, {});
    }

private:
    void muestrear()
    {
        while (m_seguir) {
            {
                const std::lock_guard lock(m_mutex);
                leerSdl();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(Mandos::kMuestreoUs));
        }
    }

    // With m_mutex held.
    void leerSdl()
    {
        // A button seen now went down since the last reading: it is stamped with this
        // reading's time, on the system's monotonic count.
        m_lectura = SystemClock::steadyMs();
        m_api->SDL_JoystickUpdate();
        SDL_Event ev[32];
        int n;
        while ((n = m_api->SDL_PeepEvents(ev, 32, SDL_GETEVENT, SDL_JOYAXISMOTION, SDL_JOYBATTERYUPDATED)) > 0) {
            for (int i = 0; i < n; ++i)
                tomar(ev[i], m_leidos);
        }
    }

    void tomar(const SDL_Event &e, std::vector<EventoDeMando> &out)
    {
        EventoDeMando m;
        switch (e.type) {
        case SDL_JOYDEVICEADDED: {
            SDL_Joystick *joy = m_api->SDL_JoystickOpen(e.jdevice.which);
            if (!joy)
                return;
            const int id = int(m_api->SDL_JoystickInstanceID(joy));
            if (m_abiertos.count(id)) {
                m_api->SDL_JoystickClose(joy);  // already open: one handle each
                return;
            }
            m_abiertos[id] = joy;
            const char *name = m_api->SDL_JoystickName(joy);
            m.tipo = EventoDeMando::Tipo::Conectado;
            m.mando = id;
            m.botones = m_api->SDL_JoystickNumButtons(joy);
            m.nombre = name ? QString::fromUtf8(name) : QString();
            break;
        }
        case SDL_JOYDEVICEREMOVED: {
            const int id = int(e.jdevice.which);
            auto it = m_abiertos.find(id);
            if (it == m_abiertos.end())
                return;
            m_api->SDL_JoystickClose(it->second);
            m_abiertos.erase(it);
            m.tipo = EventoDeMando::Tipo::Desconectado;
            m.mando = id;
            break;
        }
        case SDL_JOYBUTTONDOWN:
            m.tipo = EventoDeMando::Tipo::Boton;
            m.mando = int(e.jbutton.which);
            m.boton = e.jbutton.button;
            m.sello = m_lectura;
            break;
        default:
            return;
        }
        out.push_back(m);
    }

    const SdlJoy *m_api = nullptr;
    bool m_abierta = false;
    qint64 m_lectura = 0;  // under m_mutex
    std::mutex m_mutex;
    std::atomic<bool> m_seguir{false};
    std::thread m_hilo;
    std::map<int, SDL_Joystick *> m_abiertos;  // these two under m_mutex
    std::vector<EventoDeMando> m_leidos;
};

} // namespace

std::unique_ptr<FuenteDeMandos> fuenteSdl()
{
    return std::make_unique<SdlFuente>();
}

Mandos::Mandos(std::unique_ptr<FuenteDeMandos> fuente, Clock &clock, QObject *parent)
    : QObject(parent)
    , m_fuente(std::move(fuente))
    , m_timer(clock.newTimer())
    , m_sellos(clock)
{
    connect(m_timer.get(), &Timer::timeout, this, &Mandos::tmrMandos_Timer);
}

Mandos::~Mandos()
{
    cerrar();
}

bool Mandos::abrir()
{
    if (m_abierto)
        return true;
    m_problema.clear();
    if (!m_fuente->abrir(&m_problema))
        return false;
    m_abierto = true;
    m_timer->startRepeating(kLecturaMs);
    return true;
}

void Mandos::cerrar()
{
    if (!m_abierto)
        return;
    m_timer->stop();
    m_fuente->cerrar();
    m_abierto = false;
    m_conectados.clear();
    m_nombres.clear();
}

QString Mandos::nombre(int mando) const
{
    auto it = m_nombres.find(mando);
    return it == m_nombres.end() ? QString() : it->second;
}

void Mandos::tmrMandos_Timer()
{
    if (!m_abierto)
        return;
    const std::vector<EventoDeMando> eventos = m_fuente->leer();
    // One gap for the whole reading: presses keep their order and their distance.
    for (const EventoDeMando &e : eventos)
        if (e.tipo == EventoDeMando::Tipo::Boton)
            m_sellos.ver(e.sello);
    for (const EventoDeMando &e : eventos) {
        switch (e.tipo) {
        case EventoDeMando::Tipo::Conectado:
            m_conectados[e.mando] = e.botones;
            m_nombres[e.mando] = e.nombre;
            emit conectado(e.mando, e.nombre, e.botones);
            break;
        case EventoDeMando::Tipo::Desconectado:
            m_conectados.erase(e.mando);
            m_nombres.erase(e.mando);
            emit desconectado(e.mando);
            break;
        case EventoDeMando::Tipo::Boton:
            if (m_conectados.count(e.mando))
                emit pulsado(e.mando, e.boton, m_sellos.enReloj(e.sello));
            break;
        }
        if (!m_abierto)
            return;  // closed by whoever heard the event
    }
}
