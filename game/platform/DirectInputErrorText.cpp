/*
 * Turns a DirectInput result code into a line of English for a log or message. A constant table
 * pairs each code with its text, and the single function searches it and copies the match into the
 * caller's buffer. Nothing is allocated and no state is kept between calls, so the only memory
 * written is that buffer.
 */
#include "game/platform/DirectInputErrorText.h"

#include <cstdio>

namespace
{
// One row of the table; the text is a string literal, so it lives as long as the program and needs
// no freeing.
struct ErrorText
{
    // Unsigned, so that failure codes, which have the top bit set, can be written as plain
    // hexadecimal such as 0x8007000C without narrowing.
    uint32_t code;
    const char* text;
};

// Each code has one row. Where DirectInput gives several names to one value, as with 0x00000001
// and 0x80070005, a single text covers them all, because the number alone cannot tell them apart.
// The rows rise by code for the reader's sake; the search does not depend on it.
constexpr ErrorText kErrorTexts[] = {
    {0x00000000, "DI_OK: The operation completed successfully (equal to the COM value S_OK)."},
    {0x00000001, "S_FALSE: The operation had no effect. DirectInput gives this one code as DI_BUFFEROVERFLOW (the "
                 "device's buffer overflowed and some input was lost), DI_NOEFFECT (the device has no effect), "
                 "DI_NOTATTACHED (the device is not attached) and DI_PROPNOEFFECT (changing the property had no "
                 "effect)."},
    {0x00000002, "DI_POLLEDDEVICE: The device is polled: its state changes only when it is polled."},
    {0x00000003, "DI_DOWNLOADSKIPPED: The effect's parameters were changed, but the effect was not downloaded."},
    {0x00000004, "DI_EFFECTRESTARTED: The effect was stopped, its parameters changed, and it was started again."},
    {0x00000008, "DI_TRUNCATED: The effect's parameters were changed, but some lay beyond what the device can do "
                 "and were cut to fit."},
    {0x0000000C, "DI_TRUNCATEDANDRESTARTED: Equal to DI_EFFECTRESTARTED combined with DI_TRUNCATED: some "
                 "parameters were cut to fit and the effect was started again."},
    {0x8000000A, "E_PENDING: The data is not available yet."},
    {0x80004001, "E_NOTIMPL: The function called is not supported now (DirectInput's DIERR_UNSUPPORTED, equal to "
                 "the COM value E_NOTIMPL)."},
    {0x80004002, "E_NOINTERFACE: The object does not offer the interface asked for (DirectInput's "
                 "DIERR_NOINTERFACE, equal to the COM value E_NOINTERFACE)."},
    {0x80004005, "E_FAIL: An undetermined error occurred inside the input system (DirectInput's DIERR_GENERIC, "
                 "equal to the COM value E_FAIL)."},
    {0x80040110, "CLASS_E_NOAGGREGATION: The object does not support aggregation (DirectInput's "
                 "DIERR_NOAGGREGATION, equal to the COM value CLASS_E_NOAGGREGATION)."},
    {0x80040154, "REGDB_E_CLASSNOTREG: The device or device instance is not registered (DirectInput's "
                 "DIERR_DEVICENOTREG, equal to the COM value REGDB_E_CLASSNOTREG)."},
    {0x80040201, "DIERR_DEVICEFULL: The device is full: no more effects fit."},
    {0x80040202, "DIERR_MOREDATA: Not all the requested data fit in the buffer given."},
    {0x80040203, "DIERR_NOTDOWNLOADED: The effect is not downloaded."},
    {0x80040204, "DIERR_HASEFFECTS: The device cannot be reinitialized while it has effects downloaded."},
    {0x80040205, "DIERR_NOTEXCLUSIVEACQUIRED: The operation needs the device acquired in exclusive mode."},
    {0x80040206, "DIERR_INCOMPLETEEFFECT: The effect could not be downloaded: essential information is missing."},
    {0x80040207, "DIERR_NOTBUFFERED: The device is not buffered; set a buffer size to use buffered data."},
    {0x80040208, "DIERR_EFFECTPLAYING: The parameters cannot be changed while the effect plays."},
    {0x80040209, "DIERR_UNPLUGGED: The device is no longer attached."},
    {0x8004020A, "DIERR_REPORTFULL: More information was sent to the device than it can take."},
    {0x80070002, "DIERR_NOTFOUND: The requested object does not exist."},
    {0x80070005, "E_ACCESSDENIED: Access was denied. DirectInput gives this one code as DIERR_HANDLEEXISTS (the "
                 "device already has a notification handle, or another instance holds it exclusively), "
                 "DIERR_OTHERAPPHASPRIO (another application has a higher priority and holds the device) and "
                 "DIERR_READONLY (the property cannot be changed)."},
    {0x80070006, "E_HANDLE: The handle given is not valid (equal to the COM value E_HANDLE)."},
    {0x8007000C, "DIERR_NOTACQUIRED: The operation needs the device acquired, and it is not."},
    {0x8007000E, "E_OUTOFMEMORY: There was not enough memory to complete the call (DirectInput's "
                 "DIERR_OUTOFMEMORY, equal to the COM value E_OUTOFMEMORY)."},
    {0x80070015, "DIERR_NOTINITIALIZED: The object has not been initialized."},
    {0x8007001E, "DIERR_INPUTLOST: Access to the device was lost; it must be acquired again."},
    {0x80070057, "E_INVALIDARG: An argument given to the call was not valid (DirectInput's DIERR_INVALIDPARAM, "
                 "equal to the COM value E_INVALIDARG)."},
    {0x80070077, "DIERR_BADDRIVERVER: The device's or the driver's version is not compatible with DirectInput."},
    {0x800700AA, "DIERR_ACQUIRED: The operation cannot be done while the device is acquired."},
    {0x8007047E, "DIERR_OLDDIRECTINPUTVERSION: The application needs a newer version of DirectInput."},
    {0x80070481, "DIERR_BETADIRECTINPUTVERSION: The application was written for a pre-release version of "
                 "DirectInput."},
    {0x800704DF, "DIERR_ALREADYINITIALIZED: The object is already initialized."},
};
} // namespace

// Starts from the fallback text, lets a matching row replace it, and copies the result once at the
// end, so known and unknown codes take the same way out.
void DirectInputErrorText(int32_t code, size_t size, char* buffer)
{
    // With no room even for the terminator nothing can be written, so the call leaves quietly.
    if (buffer == nullptr || size == 0)
        return;
    const char* text = "Unknown DirectInput error.";
    // Compares as unsigned: the code -2147024884 becomes 0x8007000C and finds DIERR_NOTACQUIRED.
    // The loop runs to the end, so if a code were ever listed twice the later row would win.
    for (const ErrorText& entry : kErrorTexts)
        if (entry.code == static_cast<uint32_t>(code))
            text = entry.text;
    // Passing the text through "%s" keeps any percent sign in it from being read as a format.
    // snprintf cuts a long text to size - 1 characters and terminates it: a size of 8 leaves
    // "DI_OK: ".
    std::snprintf(buffer, size, "%s", text);
}
