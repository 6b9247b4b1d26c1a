#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

namespace dp {

// The user's settings: one flat map from key to a number, Boolean, string or data value. Every change is
// written through at once. Main thread only.
class UserDefaults {
public:
    virtual ~UserDefaults() = default;

    // The stored value, Undefined when the key is absent. Data values read as {"data": "<base64>"}.
    virtual QJsonValue value(const QString& key) const = 0;
    virtual void setValue(const QString& key, const QJsonValue& value) = 0;
    virtual void remove(const QString& key) = 0;

    virtual bool contains(const QString& key) const { return !value(key).isUndefined(); }

    // Typed reads: absent, or of another type, gives nothing.
    std::optional<bool> boolValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    // A whole number only: 2.5 or a string gives nothing.
    std::optional<qint64> integerValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    virtual std::optional<QByteArray> dataValue(const QString& key) const;

    void setBool(const QString& key, bool value) { setValue(key, value); }
    void setDouble(const QString& key, double value) { setValue(key, value); }
    void setInteger(const QString& key, qint64 value) { setValue(key, value); }
    void setString(const QString& key, const QString& value) { setValue(key, value); }
    // Stores `bytes` as a data value; a store may override it to take the bytes in a cheaper way.
    virtual void setData(const QString& key, const QByteArray& bytes);

    // The file the values are kept in, and where a file of them that couldn't be read at start was moved, for
    // telling the user. Empty for a store without a file, and when nothing was moved.
    virtual QString filePath() const { return {}; }
    virtual QString movedAsidePath() const { return {}; }

    static QJsonValue dataObject(const QByteArray& bytes);
    // The data value whose base64 text is `encoded`.
    static QJsonValue dataObjectOfBase64(const QByteArray& encoded);
};

// Defaults held in memory only: the tests' store, and the base of the file-backed one.
class MemoryUserDefaults : public UserDefaults {
public:
    MemoryUserDefaults() = default;
    explicit MemoryUserDefaults(QJsonObject values) : values_(std::move(values)) {}

    QJsonValue value(const QString& key) const override;
    void setValue(const QString& key, const QJsonValue& value) override;
    void remove(const QString& key) override;
    bool contains(const QString& key) const override { return values_.contains(key); }

    virtual const QJsonObject& values() const { return values_; }
    // How many sets and removals have been made, for tests that check what was written.
    int writeCount() const { return writeCount_; }

protected:
    QJsonObject values_;

private:
    int writeCount_ = 0;
};

} // namespace dp
