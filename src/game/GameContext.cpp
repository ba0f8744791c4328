#include "game/GameContext.h"

#include "platform/SerialPort.h"
#include "platform/Sound.h"

namespace {

// Where the computer has no serial ports at all: every port is one it does not have.
class NoPort : public SerialPort {
public:
    OpenResult open(QString *) override { return OpenResult::NoSuchPort; }
    bool isOpen() const override { return false; }
    void close() override {}
    bool send(const QByteArray &) override { return false; }
    QByteArray readAll() override { return {}; }
    void discardInput() override {}
};

} // namespace

GameContext::GameContext(Platform &platform, std::unique_ptr<GameDatabase> db)
    : dbJuego(std::move(db))
    , m_platform(platform)
{
}

GameContext::~GameContext() = default;

const PictureList &GameContext::imlPersonajes()
{
    if (!m_imlPersonajes)
        m_imlPersonajes = std::make_unique<PictureList>(media::List::Personajes);
    return *m_imlPersonajes;
}

std::unique_ptr<SoundPlayer> GameContext::newSoundPlayer() const { return m_platform.sound.createPlayer(); }

std::unique_ptr<SerialPort> GameContext::newSerialPort() const
{
    if (m_platform.serial)
        return m_platform.serial->createPort();
    return std::make_unique<NoPort>();
}
