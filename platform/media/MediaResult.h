#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace dp::media {

// A value or the text of the failure that prevented it.
template <typename T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {} // NOLINT: implicit on purpose
    static Result failure(QString message) { return Result(std::move(message), 0); }

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    const T* operator->() const { return &*value_; }
    const QString& error() const { return error_; }

private:
    Result(QString message, int) : error_(std::move(message)) {}
    std::optional<T> value_;
    QString error_;
};

} // namespace dp::media
