#pragma once

#include <QDialog>

//! The Global Settings window: the area-wide values of the map for each time of day.
class TGlobalForm : public QDialog
{
public:
    TGlobalForm();

    //! The time-of-day tab changed: applies that time of day to the view and refills the
    //! controls from the map.
    void TabControl1Change();
};

extern TGlobalForm* GlobalForm;
