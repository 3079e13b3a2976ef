#include "ui/ProcessStartUp.h"

#include <csignal>

void ProcessStartUp::Prepare()
{
    // The system's default for a write past the limit is to end the process; ignored, the write is refused with
    // EFBIG instead, which the save reports.
    std::signal(SIGXFSZ, SIG_IGN);
}
