#include "prefs/Preferences.h"

#include "platform/Ini.h"

namespace prefs {

namespace {

const QString kDefaultVersion = QStringLiteral("2.0");

// One button taking its key: true selects it and clears the others, false clears only it.
void apply(OverwritePolicy &policy, bool OverwritePolicy::*button, bool value) {
    if (value) {
        policy = {};
        policy.*button = true;
    } else {
        policy.*button = false;
    }
}

OverwritePolicy readPolicy(const QString &iniFile, const QString &section) {
    OverwritePolicy policy{true, false, false};
    apply(policy, &OverwritePolicy::ask, platform::ini::readBool(iniFile, section, key::Ask, true));
    apply(policy, &OverwritePolicy::overwrite,
          platform::ini::readBool(iniFile, section, key::Overwrite, false));
    apply(policy, &OverwritePolicy::rename,
          platform::ini::readBool(iniFile, section, key::Rename, false));
    return policy;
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
    using namespace platform::ini;
    Preferences values;
    values.outputFile = readString(iniFile, kMainSection, key::OutputFile, QString());
    values.tempDir = readString(iniFile, kMainSection, key::TempDir, defaultTempFolder);
    values.openDir = readBool(iniFile, kMainSection, key::AutoOpenDir, true);
    values.exit = readBool(iniFile, kMainSection, key::AutoExit, false);
    values.turnOff = readBool(iniFile, kMainSection, key::AutoTurnOff, false);
    values.policy = readPolicy(iniFile, kMainSection);
    values.onePass = readBool(iniFile, kMainSection, key::OnePass, false);
    values.evenLoudness = readBool(iniFile, kMainSection, key::EvenLoudness, false);
    return values;
}

Result<void> WriteMain(const QString &iniFile, const Preferences &values) {
    using namespace platform::ini;
    // Each key only while the ones before it were written.
    Result<void> written = writeString(iniFile, kMainSection, key::OutputFile, values.outputFile);
    if (written)
        written = writeString(iniFile, kMainSection, key::TempDir, values.tempDir);
    if (written)
        written = writeBool(iniFile, kMainSection, key::AutoOpenDir, values.openDir);
    if (written)
        written = writeBool(iniFile, kMainSection, key::AutoExit, values.exit);
    if (written)
        written = writeBool(iniFile, kMainSection, key::AutoTurnOff, values.turnOff);
    if (written)
        written = writeBool(iniFile, kMainSection, key::Ask, values.policy.ask);
    if (written)
        written = writeBool(iniFile, kMainSection, key::Overwrite, values.policy.overwrite);
    if (written)
        written = writeBool(iniFile, kMainSection, key::Rename, values.policy.rename);
    if (written)
        written = writeBool(iniFile, kMainSection, key::OnePass, values.onePass);
    if (written)
        written = writeBool(iniFile, kMainSection, key::EvenLoudness, values.evenLoudness);
    return written;
}

Preferences ReadDefault(const QString &iniFile, const Preferences &current) {
    using namespace platform::ini;
    Preferences values = current;
    values.outputFile = readString(iniFile, kDefaultSection, key::OutputFile, QString());
    values.openDir = readBool(iniFile, kDefaultSection, key::AutoOpenDir, false);
    values.exit = readBool(iniFile, kDefaultSection, key::AutoExit, false);
    values.turnOff = readBool(iniFile, kDefaultSection, key::AutoTurnOff, false);
    values.policy = readPolicy(iniFile, kDefaultSection);
    values.onePass = readBool(iniFile, kDefaultSection, key::OnePass, false);
    values.evenLoudness = readBool(iniFile, kDefaultSection, key::EvenLoudness, false);
    return values;
}

int ReadProfileIndex(const QString &iniFile) {
    return platform::ini::readInteger(iniFile, kMainSection, key::Profile, 0);
}

QString ReadOutputFile(const QString &iniFile) {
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
