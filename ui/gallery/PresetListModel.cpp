/*
 * Builds the map of fields the gallery shows for a preset, and keeps a list model of presets in
 * step with each new list by removing and inserting single rows. A role is Qt::UserRole plus the
 * index of its key in roleKeys, so data and roleNames both depend on that list's order.
 */
#include "ui/gallery/PresetListModel.h"

#include "ui/gallery/GalleryLook.h"

#include <algorithm>

namespace dp {

namespace {

const QList<QByteArray>& roleKeys()
{
    // The last key, preset, has no entry in presetInfo: data answers it with the whole map.
    static const QList<QByteArray> keys = {"filename", "title", "subtitle", "category", "categoryCaption", "symbol",
                                           "resolution", "duration", "fileSize", "heroFirst", "heroSecond",
                                           "placeholderFirst", "placeholderSecond", "preset"};
    return keys;
}

bool holds(const QList<LivePreset>& presets, const QString& filename)
{
    return std::any_of(presets.begin(), presets.end(),
                       [&](const LivePreset& preset) { return preset.filename == filename; });
}

} // namespace

QVariantMap presetInfo(const LivePreset& preset)
{
    const GradientPair hero = heroGradient(preset.category);
    const GradientPair placeholder = placeholderGradient(preset.category);
    return {
        {QStringLiteral("filename"), preset.filename},
        {QStringLiteral("title"), preset.title},
        {QStringLiteral("subtitle"), preset.subtitle},
        {QStringLiteral("category"), rawValue(preset.category)},
        {QStringLiteral("categoryCaption"), rawValue(preset.category).toUpper()},
        {QStringLiteral("symbol"), categorySymbol(preset.category)},
        {QStringLiteral("resolution"), preset.resolution},
        {QStringLiteral("duration"), preset.duration},
        {QStringLiteral("fileSize"), preset.fileSize},
        {QStringLiteral("heroFirst"), hero.first},
        {QStringLiteral("heroSecond"), hero.second},
        {QStringLiteral("placeholderFirst"), placeholder.first},
        {QStringLiteral("placeholderSecond"), placeholder.second},
    };
}

int PresetListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(presets_.size());
}

QVariant PresetListModel::data(const QModelIndex& index, int role) const
{
    // Example: role Qt::UserRole + 1 gives key 1, title. A role below Qt::UserRole gives a
    // negative key and an empty QVariant.
    const int key = role - Qt::UserRole;
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid) || key < 0 ||
        key >= roleKeys().size())
        return QVariant();
    // The whole map is built on every lookup, whichever role is asked for.
    const QVariantMap info = presetInfo(presets_[index.row()]);
    if (roleKeys()[key] == "preset")
        return info;
    return info.value(QString::fromLatin1(roleKeys()[key]));
}

QHash<int, QByteArray> PresetListModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < roleKeys().size(); ++i)
        names.insert(Qt::UserRole + i, roleKeys()[i]);
    return names;
}

void PresetListModel::setPresets(const QList<LivePreset>& presets)
{
    // Rows are checked from the last one down, so removing a row never shifts a row still to be
    // checked. Rows count as the same preset when their filenames match.
    for (int row = int(presets_.size()) - 1; row >= 0; --row) {
        if (holds(presets, presets_[row].filename))
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        presets_.removeAt(row);
        endRemoveRows();
    }
    // After the removals, presets_ holds the staying rows in their old order. Each new row that
    // doesn't match at its position is inserted there. Example: old A B C, new A C D: B is
    // removed, rows 0 and 1 then match, and D is inserted at 2. A staying row keeps its old
    // fields.
    for (int row = 0; row < presets.size(); ++row) {
        if (row < presets_.size() && presets_[row].filename == presets[row].filename)
            continue;
        beginInsertRows(QModelIndex(), row, row);
        presets_.insert(row, presets[row]);
        endInsertRows();
    }
}

} // namespace dp
