#include "platform/Sellos.h"

#include "platform/Clock.h"

void Sellos::ver(qint64 sello)
{
    const qint64 desfase = m_clock.now() - sello;
    if (!m_desfase || desfase < *m_desfase || desfase > *m_desfase + kSaltoMs)
        m_desfase = desfase;
}

qint64 Sellos::enReloj(qint64 sello) const
{
    return m_desfase ? sello + *m_desfase : m_clock.now();
}
