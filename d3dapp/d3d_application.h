#pragma once

// The framework's application shell: creates the process-wide Direct3D object, builds the
// device catalog, chooses the start settings, creates the device for a window (the caller's
// or its own), resets it or changes its resolution, and reports Direct3D failures in message
// boxes. Derived classes refine it through its four virtual operations.

#include "d3dapp/device_catalog.h"
#include "d3dapp/device_settings.h"
#include "platform/d3d9/d3d9.h"
#include "platform/windows/user_types.h"

#include <string>

class CD3DApplication {
public:
    explicit CD3DApplication(bool startFullscreen);
    virtual ~CD3DApplication();
    CD3DApplication(const CD3DApplication&) = delete;
    CD3DApplication& operator=(const CD3DApplication&) = delete;

    // Creates the device for a window that the caller owns.
    HRESULT attachWindow(HWND window);
    // Creates the device for a window of its own class "D3D Window", made here when none is set.
    HRESULT createWindow(HINSTANCE instance, WNDPROC windowProcedure, WORD iconId);
    // Every failure is fatal: the Direct3D object is released, the fatal box shown and the
    // window asked to close.
    HRESULT initDirect3D();

    // Windowed on the desktop's format when such a configuration exists, else full screen.
    HRESULT chooseStartSettings();
    bool pickWindowedSettings(bool requireHAL, bool requireREF);
    bool pickFullscreenSettings(bool requireHAL, bool requireREF);
    void fillPresentParameters();
    HRESULT createDevice();
    void destroyDevice();

    HRESULT resetDevice();
    // Resets or re-creates the device at the new size; always 0. -1, -1 asks for the default size.
    HRESULT changeResolution(int width, int height, bool toggleWindowed, bool skipIfSame);
    bool moveWindowTo(int x, int y);
    void updateCursor();

    // Shows the message box of a failure code; returns the code.
    HRESULT showError(HRESULT code, int kind);

    const DeviceSettings& deviceSettings() const { return settings; }
    const CDeviceCatalog& deviceCatalog() const { return catalog; }

protected:
    virtual HRESULT beforeDeviceCreation();
    virtual HRESULT onDeviceReady();
    virtual HRESULT onDeviceLost();
    virtual HRESULT applyWindowStyle();

    // The cursor goes free in a window and stays inside the client area in full screen.
    void confineCursor();
    // Back to the saved window rectangle, above no topmost window, shown.
    void restoreWindowPosition();

    CDeviceCatalog catalog;
    DeviceSettings settings;
    bool windowedNow = true;
    bool deviceReady = false;
    int requestedWidth = -1;
    int requestedHeight = -1;
    D3DPRESENT_PARAMETERS presentParameters{};
    HWND window = nullptr;
    bool windowSupplied = false;
    HWND focusWindow = nullptr;
    HMENU savedMenu = nullptr;
    DWORD savedStyle = 0;
    RECT windowRect{};
    RECT clientRect{};
    std::string title;
    int creationWidth = 1024;
    int creationHeight = 768;
    bool clipCursor = true;
    bool startFullscreen;

private:
    // The adapter and device type to create the device on, "d_grPerf" considered.
    void creationTarget(const DeviceSettingsHalf& half, UINT& adapter, D3DDEVTYPE& type) const;
    HRESULT fallBackToReference(HRESULT failure);
    void registerAndCreateWindow(HINSTANCE instance, WNDPROC windowProcedure, WORD iconId);
};

// Makes the device's cursor from a Windows cursor or icon, optionally stamped with a small
// pattern in its top left corner.
HRESULT setCursorFromIcon(IDirect3DDevice9* device, HICON icon, bool stamp);
