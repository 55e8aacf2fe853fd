// The customer-satisfaction survey's process-wide state: whether a survey is due.
#pragma once

class QXRateViewController {
public:
    // Whether the survey may be offered now. Set when the back-end says one is due; cleared
    // once it was offered, and for the rest of the run by sign-out and restart.
    static bool shouldShowRate();
    static void setShouldShowRate(bool shouldShow);
};
