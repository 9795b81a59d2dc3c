#pragma once

#include "settings/Settings.h"

class QVBoxLayout;
class QWidget;

// The controls of the options table: built on their page, filled from the
// settings and applied back, one loop over the table's rows each.
namespace boundcontrols {

// Builds the table's controls of one page into the layout.
void build(int page, QWidget *parent, QVBoxLayout *layout);
// Every row whose control lives under root.
void fill(QWidget *root, const TSettings &s, const TPrintSettings &p);
void apply(QWidget *root, TSettings &s, TPrintSettings &p);

// Item height of check lists: 16 pixels at 96 pixels per inch, scaled.
int listItemHeight(const QWidget *widget);

} // namespace boundcontrols
