#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QString>
#include <vector>

namespace dp {

// Writes compact JSON (UTF-8, no spaces) with object keys in the order they are written, which QJsonObject can't
// keep. Numbers are written as Qt writes them: whole numbers up to 2^53 without a fraction, others in their
// shortest exact form.
class CompactJsonWriter {
public:
    CompactJsonWriter() = default;
    // Writes into the storage of `buffer` (its contents are dropped) while it has room.
    explicit CompactJsonWriter(QByteArray buffer);

    void beginArray();
    void endArray();
    void beginObject();
    void endObject();

    // Inside an object: the key of the value that follows.
    void key(QLatin1StringView name);

    void value(const QString& text);
    void utf8Value(QByteArrayView text);
    // A string value holding `bytes` in base64, which needs no escapes.
    void base64Value(QByteArrayView bytes);
    void value(double number);
    void value(bool flag);

    const QByteArray& bytes() const { return out_; }
    QByteArray take() { return std::move(out_); }
    void reserve(qsizetype size);

private:
    void separate();
    void appendString(QByteArrayView utf8);

    QByteArray out_;
    std::vector<bool> hasMember_; // per open container: whether a member was written
    bool afterKey_ = false;
};

} // namespace dp
