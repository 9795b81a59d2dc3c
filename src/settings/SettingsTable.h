/*
 * Walks a table of setting rows against one object, so that defaults, loading and saving each take
 * a single loop. Each row pairs a store key and value name with a pointer to a member of T and a
 * default. std::visit picks the member's type at compile time and sends it to the matching read or
 * write of TSettingsStore. Load and save must get the same rows and prefix for values to come back
 * from where they were written.
 */
#pragma once

#include "SettingsStore.h"

#include <QString>

#include <span>
#include <variant>

// Settings are declared as rows of a table (key, value name, the variable
// that holds it, default); loading, saving and resetting to defaults are one
// loop over the rows instead of a read and a write per setting. How a value
// is stored follows from its variable's type.

using SettingDefault = std::variant<int, bool, double, const char *>;

template <class T>
struct SettingRow
{
    const char *key;
    const char *name;
    // The alternative held decides the store call: int, bool, QString or double.
    std::variant<int T::*, bool T::*, QString T::*, double T::*> member;
    // Must hold the alternative that matches the member, with const char * for a QString member;
    // on a mismatch, std::get throws std::bad_variant_access when the row is visited.
    SettingDefault def;
};

namespace settingstable {

template <class T>
void applyDefaults(std::span<const SettingRow<T>> rows, T &target)
{
    for (const auto &row : rows) {
        std::visit(
            [&](auto member) {
                using V = std::remove_reference_t<decltype(target.*member)>;
                if constexpr (std::is_same_v<V, QString>)
                    target.*member = QString::fromUtf8(std::get<const char *>(row.def));
                else
                    target.*member = std::get<V>(row.def);
            },
            row.member);
    }
}

template <class T>
void load(const TSettingsStore &store, std::span<const SettingRow<T>> rows, T &target, const QString &prefix = {})
{
    for (const auto &row : rows) {
        // The prefix goes before the key only, which keeps apart several objects that share one
        // table: prefix "Left" and key "Width" give "LeftWidth".
        const QString key = prefix + QLatin1String(row.key);
        const QString name = QLatin1String(row.name);
        std::visit(
            [&](auto member) {
                using V = std::remove_reference_t<decltype(target.*member)>;
                // Any member type not matched here is int, the remaining alternative of the
                // variant.
                if constexpr (std::is_same_v<V, QString>)
                    target.*member = store.readString(key, name, QString::fromUtf8(std::get<const char *>(row.def)));
                else if constexpr (std::is_same_v<V, bool>)
                    target.*member = store.readBool(key, name, std::get<bool>(row.def));
                else if constexpr (std::is_same_v<V, double>)
                    target.*member = store.readDouble(key, name, std::get<double>(row.def));
                else
                    target.*member = store.readInteger(key, name, std::get<int>(row.def));
            },
            row.member);
    }
}

template <class T>
void save(TSettingsStore &store, std::span<const SettingRow<T>> rows, const T &source, const QString &prefix = {})
{
    for (const auto &row : rows) {
        const QString key = prefix + QLatin1String(row.key);
        const QString name = QLatin1String(row.name);
        std::visit(
            [&](auto member) {
                using V = std::remove_cvref_t<decltype(source.*member)>;
                if constexpr (std::is_same_v<V, QString>)
                    store.writeString(key, name, source.*member);
                else if constexpr (std::is_same_v<V, bool>)
                    store.writeBool(key, name, source.*member);
                else if constexpr (std::is_same_v<V, double>)
                    store.writeDouble(key, name, source.*member);
                else
                    store.writeInteger(key, name, source.*member);
            },
            row.member);
    }
}

} // namespace settingstable
