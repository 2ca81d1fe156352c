// The module's entry point. The Android host activity calls its native method
// (org.hollowbright.app.HostActivity.nativeStartModule(), declared `static native void`) once it
// has loaded the module; that keeps the Java VM for the host bridge and the ad client and starts
// the module. The
// desktop host starts the module through startModule() directly.
#pragma once

// Writes the start-up line to the log and hands a new application object to the owner
// (deleting the previous one).
void startModule();
