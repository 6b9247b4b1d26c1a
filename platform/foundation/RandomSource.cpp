#include "platform/foundation/RandomSource.h"

#include <QRandomGenerator>
#include <array>
#include <cstring>

namespace dp {

// SystemRandom draws everything from Qt's system random generator and QUuid.
QUuid SystemRandom::uuid()
{
    return QUuid::createUuid();
}

std::uint64_t SystemRandom::below(std::uint64_t bound)
{
    // bounded() takes a half-open range, so the result lies in [0, bound). A bound of 0 returns 0
    // without calling it.
    return bound == 0 ? 0 : QRandomGenerator::system()->bounded(quint64(0), quint64(bound));
}

double SystemRandom::unit()
{
    return QRandomGenerator::system()->generateDouble();
}

} // namespace dp
