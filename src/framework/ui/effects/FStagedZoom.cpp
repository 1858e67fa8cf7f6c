#include "framework/ui/effects/FStagedZoom.h"

FStagedZoom::FStagedZoom()
{
    m_zoom.setCompletionListener([this] {
        if (m_stage)
            beginStage(++*m_stage);
    });
}

void FStagedZoom::cancel()
{
    callOnOwnerThread([this] {
        m_stage.reset();
        m_zoom.stop();
    });
}

void FStagedZoom::doStart()
{
    FEffect::doStart();
    if (FWidget* target = m_zoom.getTarget())
        target->setVisible(true);
    m_stage = 0;
    beginStage(0);
}

void FStagedZoom::doStop()
{
    FEffect::doStop();
    cancel();
}
