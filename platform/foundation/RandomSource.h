#pragma once

#include <QUuid>
#include <cstdint>
#include <utility>
#include <vector>

namespace dp {

// The system's random source: identifiers, uniform numbers and shuffles. Thread-safe.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    virtual QUuid uuid() = 0;
    // Uniform in [0, bound); 0 when bound is 0.
    virtual std::uint64_t below(std::uint64_t bound) = 0;
    // Uniform in [0, 1).
    virtual double unit() = 0;

    // A uniformly random order (Fisher–Yates).
    template <typename T>
    void shuffle(std::vector<T>& items)
    {
        for (std::size_t i = items.size(); i > 1; --i)
            std::swap(items[i - 1], items[static_cast<std::size_t>(below(i))]);
    }
};

class SystemRandom final : public RandomSource {
public:
    QUuid uuid() override;
    std::uint64_t below(std::uint64_t bound) override;
    double unit() override;
};

} // namespace dp
