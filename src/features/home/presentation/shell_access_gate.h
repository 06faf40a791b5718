#pragma once

#include "core/navigation/access_gate.h"

namespace zantiro {

class NavService;
class ProviderContainer;

// The shell's rule as the gate of every way in: a page is open when the server menu names it and
// the user holds its right (the page rule of the shell), a right is held when the context gives it.
// It reads the context loaded now: while none is, nothing is open.
class ShellAccessGate final : public AccessGate {
public:
    ShellAccessGate(ProviderContainer& container, NavService& navigation);

    bool canOpenPage(const QString& pageKey) const override;
    bool hasPermission(const QString& code) const override;
    void tellRefusal(AccessRefusal refusal) const override;

private:
    ProviderContainer& m_container;
    NavService& m_navigation;
};

} // namespace zantiro
