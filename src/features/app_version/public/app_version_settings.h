#pragma once

#include <QString>

namespace zantiro {

// Settings of the configuration asset (assets/env/.env.prod), each with its default.

// "SUPPORT_CHAT_HOST": the click-to-chat host of the support conversation ("wa.me").
QString supportClickToChatHost();
// "SUPPORT_PHONE": the support line in international form, reduced to its digits ("21670000000").
QString supportPhoneNumber();
// "INSTALLER_PUBLISHER": the signer an installer must name before it is started ("Zantiro").
QString installerPublisher();
// "INSTALLER_DOWNLOAD_SERVER": where the installers are published ("https://download.zantiro.tn").
QString installerDownloadServer();
// "HELP_INSTALLER_URL": what the help page's manual update downloads (the download server followed by
// "/windows/stable/Zantiro-Setup-latest.exe").
QString helpInstallerUrl();

} // namespace zantiro
