#pragma once

#include <QString>
#include <QStringList>

namespace zantiro::standin {

// What a run of the stand-in can be told; tests build it by hand, the executable from its options.
struct StandinSettings {
    // The app's default base URL is "http://localhost:8181/parameters".
    static constexpr char defaultBasePath[] = "/parameters";
    // A demo fixture: printed on start so a newcomer can sign in.
    static constexpr char defaultDemoPassword[] = "demo1234";
    static constexpr char demoPasswordVariable[] = "ZANTIRO_DEMO_PASSWORD";
    // What the version check answers: "" (up to date), "required", "required-no-url", "grace" or
    // "available"; the executable's --app-version, else this variable.
    static constexpr char appVersionVariable[] = "ZANTIRO_APP_VERSION";
    static QStringList appVersionAnswers();

    QString basePath = QString::fromLatin1(defaultBasePath);
    QString demoPassword = QString::fromLatin1(defaultDemoPassword);
    QString appVersionAnswer;

    // Defaults, with the demo password taken from ZANTIRO_DEMO_PASSWORD when it is set and not empty,
    // and the version check's answer from ZANTIRO_APP_VERSION.
    static StandinSettings fromEnvironment();

    // "/parameters/" and "parameters" both become "/parameters"; "/" and "" become "".
    static QString normalizedBasePath(const QString& path);
};

} // namespace zantiro::standin
