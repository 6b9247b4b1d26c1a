#pragma once

#include <functional>
#include <utility>

namespace dp {

// A registration that ends when remove() is called or the token is destroyed, whichever comes first.
class ObserverToken {
public:
    explicit ObserverToken(std::function<void()> remover) : remover_(std::move(remover)) {}
    ~ObserverToken() { remove(); }
    ObserverToken(const ObserverToken&) = delete;
    ObserverToken& operator=(const ObserverToken&) = delete;

    void remove()
    {
        if (auto remover = std::exchange(remover_, nullptr))
            remover();
    }

private:
    std::function<void()> remover_;
};

} // namespace dp
