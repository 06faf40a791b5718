/*
 * Gives the update code its access to the operating system: checking an installer's signature,
 * starting it, and ending the application. On Windows the signature check must succeed before
 * launchInstaller calls startDetached, and openWithDefaultHandler is its second attempt when that
 * start fails. Other systems refuse at the signature check. Failures come back as return values,
 * so the caller chooses what follows, and the class keeps no state between calls.
 */
#include "features/app_version/public/windows_update_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#ifdef Q_OS_WIN
#include <windows.h>
// windows.h first: these need its types.
#include <shellapi.h>
#include <softpub.h>
#include <wintrust.h>

#include <string>
#endif

namespace zantiro {

namespace {

#ifdef Q_OS_WIN

// WinVerifyTrust checks the signature and its chain (revocation included); the leaf certificate's
// display name must then be the expected publisher.
bool authenticodeSignedBy(const std::wstring& path, const std::wstring& publisher)
{
    WINTRUST_FILE_INFO fileInfo {};
    fileInfo.cbStruct = sizeof(fileInfo);
    fileInfo.pcwszFilePath = path.c_str();
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    WINTRUST_DATA data {};
    data.cbStruct = sizeof(data);
    data.dwUIChoice = WTD_UI_NONE;
    data.fdwRevocationChecks = WTD_REVOKE_WHOLECHAIN;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &fileInfo;
    // VERIFY leaves the provider's state open behind hWVTStateData, where the certificate lookup
    // below reads it.
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    data.dwProvFlags = WTD_REVOCATION_CHECK_CHAIN_EXCLUDE_ROOT;
    const HWND noWindow = static_cast<HWND>(INVALID_HANDLE_VALUE);
    const LONG verdict = WinVerifyTrust(noWindow, &action, &data);
    bool signedByPublisher = false;
    if (verdict == ERROR_SUCCESS) {
        CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(data.hWVTStateData);
        // Signer 0 is the primary one and certificate 0 of its chain is the leaf. A null from
        // either lookup leaves the answer false.
        CRYPT_PROVIDER_SGNR* signer
            = provider ? WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0) : nullptr;
        CRYPT_PROVIDER_CERT* certificate = signer ? WTHelperGetProvCertFromChain(signer, 0) : nullptr;
        if (certificate && certificate->pCert) {
            wchar_t name[512] = {};
            CertGetNameStringW(certificate->pCert, CERT_NAME_SIMPLE_DISPLAY_TYPE, 0, nullptr, name, 512);
            signedByPublisher = publisher == name;
        }
    }
    // Runs whatever the verdict, to free the state, and only after the last use of the
    // certificate, which belongs to that state.
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(noWindow, &action, &data);
    return signedByPublisher;
}

#endif

class SystemInstallerPlatform final : public InstallerPlatform {
public:
    bool verifySignature(const QString& filePath, const QString& publisher) override
    {
#ifdef Q_OS_WIN
        // With no expected publisher the file is refused before it is even looked at.
        return !publisher.isEmpty()
            && authenticodeSignedBy(
                QDir::toNativeSeparators(filePath).toStdWString(), publisher.toStdWString());
#else
        Q_UNUSED(filePath)
        Q_UNUSED(publisher)
        return false; // no Authenticode here: nothing downloaded is ever run
#endif
    }

    // An empty string means started; other text is the reason for the failure.
    QString startDetached(const InstallerCommand& command) override
    {
#ifdef Q_OS_WIN
        if (QProcess::startDetached(QDir::toNativeSeparators(command.program), command.arguments))
            return {};
        return QStringLiteral("le programme n'a pas pu être démarré");
#else
        Q_UNUSED(command)
        return QStringLiteral("système non pris en charge");
#endif
    }

    // Returns 0 when opened, -2 on an unsupported system and 1 for other failures; launchInstaller
    // words its message from these.
    int openWithDefaultHandler(const QString& filePath) override
    {
#ifdef Q_OS_WIN
        // The shell's "open" also asks for elevation when the installer requires it.
        const std::wstring file = QDir::toNativeSeparators(filePath).toStdWString();
        SHELLEXECUTEINFOW info {};
        info.cbSize = sizeof(info);
        // NOASYNC makes the call finish its work before returning; NO_UI keeps the shell's error
        // boxes away, since the caller reports the failure.
        info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
        info.lpVerb = L"open";
        info.lpFile = file.c_str();
        info.nShow = SW_SHOWNORMAL;
        return ShellExecuteExW(&info) ? 0 : 1;
#else
        Q_UNUSED(filePath)
        return -2;
#endif
    }

    void exitApplication(int code) override { QCoreApplication::exit(code); }
};

} // namespace

std::shared_ptr<InstallerPlatform> systemInstallerPlatform()
{
    return std::make_shared<SystemInstallerPlatform>();
}

} // namespace zantiro
