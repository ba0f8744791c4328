#include "game/GameContext.h"

#include "platform/Sound.h"

GameContext::GameContext(WindowHost &host, SoundSystem &sound, QString programFolder)
    : m_host(host)
    , m_sound(sound)
    , m_programFolder(std::move(programFolder))
{
}

GameContext::~GameContext() = default;

const PictureList &GameContext::imlPersonajes()
{
    if (!m_imlPersonajes)
        m_imlPersonajes = std::make_unique<PictureList>(media::List::Personajes);
    return *m_imlPersonajes;
}

std::unique_ptr<SoundPlayer> GameContext::newSoundPlayer() const
{
    return m_sound.createPlayer();
}
