#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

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

// Handlers that each run on notify() until their token is removed. A token may outlive the list.
class ObserverList {
public:
    std::unique_ptr<ObserverToken> add(std::function<void()> handler)
    {
        auto observer = std::make_shared<std::function<void()>>(std::move(handler));
        observers_->push_back(observer);
        std::weak_ptr<std::vector<Handler>> list = observers_;
        std::weak_ptr<std::function<void()>> weak = observer;
        return std::make_unique<ObserverToken>([list, weak] {
            auto observers = list.lock();
            auto observer = weak.lock();
            if (!observers || !observer)
                return;
            *observer = nullptr;
            observers->erase(std::remove(observers->begin(), observers->end(), observer), observers->end());
        });
    }

    // Runs every handler; one removed by an earlier one in the same round does not run.
    void notify() const
    {
        const auto round = *observers_;
        for (const auto& observer : round)
            if (*observer)
                (*observer)();
    }

    int count() const { return static_cast<int>(observers_->size()); }

private:
    using Handler = std::shared_ptr<std::function<void()>>;
    std::shared_ptr<std::vector<Handler>> observers_ = std::make_shared<std::vector<Handler>>();
};

} // namespace dp
