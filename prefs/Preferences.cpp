#include "prefs/Preferences.h"

#include "platform/Ini.h"

#include <variant>

namespace prefs {

namespace {

const QString kDefaultVersion = QStringLiteral("2.0");

// Where a key's value goes: a text, a box, or one of the three policy buttons. Texts are read and
// written as they are, the others as 1 or 0 by the integer rule.
using Field = std::variant<QString Preferences::*, bool Preferences::*, bool OverwritePolicy::*>;

// What a key missing from its section gives.
enum class Missing {
    Empty,       // the empty text
    TempFolder,  // the caller's temp folder
    On,
    Off,
    NotLoaded,  // Load Default does not read the key: the value stays as it is
};

struct Key {
    const QString &name;
    Field field;
    Missing inMain;
    Missing inDefault;
};

// The Settings dialog's keys, in the order of every read and write (see Preferences.h).
const Key kKeys[] = {
    {key::OutputFile, &Preferences::outputFile, Missing::Empty, Missing::Empty},
    {key::TempDir, &Preferences::tempDir, Missing::TempFolder, Missing::NotLoaded},
    {key::AutoOpenDir, &Preferences::openDir, Missing::On, Missing::Off},
    {key::AutoExit, &Preferences::exit, Missing::Off, Missing::Off},
    {key::AutoTurnOff, &Preferences::turnOff, Missing::Off, Missing::Off},
    {key::Ask, &OverwritePolicy::ask, Missing::On, Missing::On},
    {key::Overwrite, &OverwritePolicy::overwrite, Missing::Off, Missing::Off},
    {key::Rename, &OverwritePolicy::rename, Missing::Off, Missing::Off},
    {key::OnePass, &Preferences::onePass, Missing::Off, Missing::Off},
    {key::EvenLoudness, &Preferences::evenLoudness, Missing::Off, Missing::Off},
    {key::FadeJoints, &Preferences::fadeJoints, Missing::Off, Missing::Off},
};

// One button taking its key: true selects it and clears the others, false clears only it.
void apply(OverwritePolicy &policy, bool OverwritePolicy::*button, bool value) {
    if (value) {
        policy = {};
        policy.*button = true;
    } else {
        policy.*button = false;
    }
}

// The keys of section over values, each with what its missing gives there.
Preferences readSection(const QString &iniFile,
                        const QString &section,
                        Missing Key::*missing,
                        const QString &defaultTempFolder,
                        Preferences values) {
    using namespace platform::ini;
    // The buttons take their keys in the table's order once all three are read.
    OverwritePolicy buttonKeys = values.policy;
    for (const Key &k : kKeys) {
        const Missing given = k.*missing;
        if (given == Missing::NotLoaded)
            continue;
        if (const auto *text = std::get_if<QString Preferences::*>(&k.field)) {
            const QString fallback = given == Missing::TempFolder ? defaultTempFolder : QString();
            values.*(*text) = readString(iniFile, section, k.name, fallback);
        } else {
            const bool fallback = given == Missing::On;
            if (const auto *box = std::get_if<bool Preferences::*>(&k.field))
                values.*(*box) = readBool(iniFile, section, k.name, fallback);
            else
                buttonKeys.*std::get<bool OverwritePolicy::*>(k.field) =
                    readBool(iniFile, section, k.name, fallback);
        }
    }
    values.policy = ApplyPolicyKeys(buttonKeys.ask, buttonKeys.overwrite, buttonKeys.rename);
    return values;
}

Result<void> writeKey(const QString &iniFile, const Key &k, const Preferences &values) {
    using namespace platform::ini;
    if (const auto *text = std::get_if<QString Preferences::*>(&k.field))
        return writeString(iniFile, kMainSection, k.name, values.*(*text));
    if (const auto *box = std::get_if<bool Preferences::*>(&k.field))
        return writeBool(iniFile, kMainSection, k.name, values.*(*box));
    return writeBool(iniFile, kMainSection, k.name,
                     values.policy.*std::get<bool OverwritePolicy::*>(k.field));
}

}  // namespace

OverwritePolicy ApplyPolicyKeys(bool ask, bool overwrite, bool rename) {
    OverwritePolicy policy;
    apply(policy, &OverwritePolicy::ask, ask);
    apply(policy, &OverwritePolicy::overwrite, overwrite);
    apply(policy, &OverwritePolicy::rename, rename);
    return policy;
}

QString ReadVersion(const QString &iniFile) {
    return platform::ini::readString(iniFile, kMainSection, key::Version, kDefaultVersion);
}

Preferences ReadMain(const QString &iniFile, const QString &defaultTempFolder) {
    return readSection(iniFile, kMainSection, &Key::inMain, defaultTempFolder, Preferences{});
}

Result<void> WriteMain(const QString &iniFile, const Preferences &values) {
    // Each key only while the ones before it were written.
    for (const Key &k : kKeys) {
        if (Result<void> written = writeKey(iniFile, k, values); !written)
            return written;
    }
    return {};
}

Preferences ReadDefault(const QString &iniFile, const Preferences &current) {
    return readSection(iniFile, kDefaultSection, &Key::inDefault, QString(), current);
}

namespace {

// A value no INI line can hold: what the reader gives for a key that is not there.
const QString kMissing = QStringLiteral("\n");

bool hasKey(const QString &iniFile, const QString &name) {
    return platform::ini::readString(iniFile, kMainSection, name, kMissing) != kMissing;
}

}  // namespace

std::optional<int> ReadProfileIndex(const QString &iniFile) {
    if (!hasKey(iniFile, key::Profile))
        return std::nullopt;
    return platform::ini::readInteger(iniFile, kMainSection, key::Profile, 0);
}

std::optional<QString> ReadOutputFile(const QString &iniFile) {
    if (!hasKey(iniFile, key::OutputFile))
        return std::nullopt;
    return platform::ini::readString(iniFile, kMainSection, key::OutputFile, QString());
}

Result<void> WriteOnClose(const QString &iniFile, int profileIndex, const QString &outputFile) {
    Result<void> written =
        platform::ini::writeInteger(iniFile, kMainSection, key::Profile, profileIndex);
    if (written)
        written = platform::ini::writeString(iniFile, kMainSection, key::OutputFile, outputFile);
    return written;
}

}  // namespace prefs
