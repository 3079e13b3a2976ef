/*
 * Fixes the minimum width from hints read once; the widget must already be set.
 */
#include "ui/ScrollAreas.h"

#include <QScrollArea>
#include <QScrollBar>

void KeepWideEnoughForContents(QScrollArea& area)
{
    area.setMinimumWidth(area.widget()->minimumSizeHint().width() + area.verticalScrollBar()->sizeHint().width());
}
