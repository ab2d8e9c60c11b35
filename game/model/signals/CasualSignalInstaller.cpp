/*
 * Declares the signal types to the container in one pass, without attaching senders or handlers.
 * The struct type itself identifies a signal, so each appears once, and a new one needs its own
 * line here.
 */
#include "game/model/signals/CasualSignalInstaller.h"

#include "engine/di/DiContainer.h"
#include "game/model/signals/GameSignals.h"

namespace Installers {

void CasualSignalInstaller::InstallBindings()
{
    Container.DeclareSignal<Signals::GenerateLevelSignal>();
    Container.DeclareSignal<Signals::PlayerMoveSignal>();
    Container.DeclareSignal<Signals::PlayerStopSignal>();
    // Carries no amount: ShopHelper fires it after an accepted change, and handlers have to read
    // the balance themselves.
    Container.DeclareSignal<Signals::CoinAmountUpdateSignal>();
    // Unlike the empty signals around it, this one carries data, the target position.
    Container.DeclareSignal<Signals::PencilMoveSignal>();
    Container.DeclareSignal<Signals::SetActivePencilSignal>();
    Container.DeclareSignal<Signals::UndoSignal>();
    Container.DeclareSignal<Signals::SetCanDrawSignal>();
    Container.DeclareSignal<Signals::SetStartPositionPencilSignal>();
    Container.DeclareSignal<Signals::UpdateCurrentItemImgInShop>();
    Container.DeclareSignal<Signals::ScrollSnapRectDecorationDoStuffSignal>();
    Container.DeclareSignal<Signals::ScrollSnapRectThemeDoStuffSignal>();
    Container.DeclareSignal<Signals::ChangeCurrentItemSignal>();
    Container.DeclareSignal<Signals::ScrollLevelScreenSignal>();
    Container.DeclareSignal<Signals::StopScrollingBecauseUserTouchSignal>();
    Container.DeclareSignal<Signals::EatCoinSignal>();
    Container.DeclareSignal<Signals::SetGateMoveSignal>();
    Container.DeclareSignal<Signals::SetGateRotateSignal>();
    Container.DeclareSignal<Signals::ShowWinPopupSignal>();
    Container.DeclareSignal<Signals::ShowLosePopupSignal>();
    Container.DeclareSignal<Signals::SetLastTimeShowInterSignal>();
    // ApplicationManager fires this from the quit callback. It and the advert signal sit in nested
    // namespaces, hence the longer names.
    Container.DeclareSignal<Signals::Application::ApplicationQuitSignal>();
    Container.DeclareSignal<Signals::Ads::AdsShowDoneSignal>();
    Container.DeclareSignal<Signals::ShowNextTutorialSignal>();
}

} // namespace Installers
