#include "game/menus/HubRun.h"
TEST(Shots, All) {
  for (auto lang : {Language::k_english, Language::k_french}) {
    HubRun g({.language=lang,.pictures=true}, [](HubRun& r){ r.win(k_screenStarling,2480); r.addProfile(L"MARTIN",7); r.addProfile(L"AGNES",5);});
    int n=0; auto& h=g.hub;
    auto shot=[&]{ g.screenshot("/tmp/hubshots/"+std::string(lang==Language::k_french?"fr":"en")+(n<10?"0":"")+std::to_string(n)+".png"); ++n; };
    auto go=[&](const FHandle<FButton>& b){ g.use(b); shot(); };
    g.advance(2000); shot();
    go(h.m_solo); g.use(h.m_soloBackButton); go(h.m_friends); g.use(h.m_playerCount[0]); go(h.m_nextPlayerButton); g.use(h.m_cancelButton);
    go(h.m_profilesButton); go(h.m_newPlayerButton); go(h.m_nextStepButton); go(h.m_nextStepButton); g.type(L"noor"); go(h.m_nextStepButton); g.use(h.m_nameTakenButton); g.use(h.m_cancelButton); g.use(h.m_cancelButton);
    go(h.m_outfitButton); go(h.m_outfitTabs[5]); g.use(h.m_outfitDoneButton);
    go(h.m_gallery); go(h.m_entryButtons[1]); g.use(h.m_flipButton); g.advance(400); go(h.m_nextPageButton); g.use(h.m_previousPageButton); go(h.m_entryButtons[8]); g.use(h.m_bonusVideoButton); g.advance(800); shot(); g.use(h.m_stopVideoButton); g.use(h.m_cancelButton);
    go(h.m_openOptionsButton); g.use(h.m_optionsExtraButton); g.advance(10000); shot(); g.use(h.m_creditsBackButton); g.use(h.m_optionsDoneButton); go(h.m_about); g.use(h.m_aboutBackButton);
    if (lang==Language::k_english) { g.use(h.m_animation); g.advance(5000); shot(); }
    g.run([&]{ g.model().startMultiShow({g.model().humanPlayer(), g.model().roster().createProfile()}); g.model().show().gameChoices = {{{k_screenHeron, true}, {k_screenTurnstone}, {k_screenStarling}, {k_screenIbis}}};});
    g.show(k_screenGamePicker); g.advance(1500); shot();
  }
}
