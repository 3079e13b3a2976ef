#pragma once

// What the program sets up in its own process before the window opens.
namespace ProcessStartUp
{
// Lets a write past the file-size limit fail with its error, so that a genome save under such a limit is refused
// and reported like one to a full disk instead of ending the program and its world.
void Prepare();
} // namespace ProcessStartUp
