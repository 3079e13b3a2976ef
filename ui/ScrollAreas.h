#pragma once

class QScrollArea;

// Keeps a scroll area that never scrolls sideways at least as wide as its widget's controls plus its vertical scroll
// bar, so no layout can squeeze the controls under the bar. Call it once the widget has its layout.
void KeepWideEnoughForContents(QScrollArea& area);
