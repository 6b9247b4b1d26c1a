#pragma once

#include "platform/foundation/RandomSource.h"

#include <cstdint>

namespace dp {

// A repeatable generator for tests: the same seed gives the same sequence.
class SeededRandom final : public RandomSource {
public:
    explicit SeededRandom(std::uint64_t seed = 1) : state_(seed) {}
    QUuid uuid() override;
    std::uint64_t below(std::uint64_t bound) override;
    double unit() override;

private:
    std::uint64_t next();
    std::uint64_t state_;
};

} // namespace dp
