#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <optional>

// Base64 in the standard alphabet with padding, byte for byte as QByteArray::toBase64 writes it, a few times faster
// than it on the large values the program stores.
namespace dp::base64 {

QByteArray encode(QByteArrayView bytes);
// Appends the encoding of `bytes` to `out`.
void append(QByteArray& out, QByteArrayView bytes);

// The decoded bytes, or nothing where QByteArray::fromBase64Encoding with AbortOnBase64DecodingErrors reports an
// error: it accepts and gives exactly what that does.
std::optional<QByteArray> decode(QByteArrayView text);

} // namespace dp::base64
