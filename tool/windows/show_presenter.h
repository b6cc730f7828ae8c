#pragma once
// The presentation side of `show`, as a DirectDraw host does it. Windowed: a primary surface
// with a clipper on the window, an off-screen back surface that each frame is composed into and
// Blt to the window. Full screen: exclusive mode, SetDisplayMode and a flip chain whose back
// buffer is composed into and flipped. Beside it an off-screen surface of the same format holds
// the second view.
#include <ddraw.h>
#include <windows.h>

#include <cstdint>
#include <string>

namespace zu::tool {

class Presenter {
 public:
  Presenter() = default;
  ~Presenter();
  Presenter(const Presenter&) = delete;
  Presenter& operator=(const Presenter&) = delete;

  // A window whose client area is width x height, or full screen in the mode width x height at
  // `bits`. False with the reason when a step fails.
  bool Open(bool fullscreen, uint32_t width, uint32_t height, uint32_t bits, std::string* error);

  uint32_t width() const { return width_; }
  uint32_t height() const { return height_; }
  uint32_t code() const { return code_; }  // the surfaces' format code
  HWND window() const { return window_; }
  bool inVideoMemory() const { return videoMemory_; }
  IDirectDrawSurface7* back() const { return back_; }  // the first surface of every frame
  IDirectDrawSurface7* second() const { return second_; }
  // The same two as IDirectDrawSurface, as the driver takes them.
  IDirectDrawSurface* backForDriver() const { return backForDriver_; }
  IDirectDrawSurface* secondForDriver() const { return secondForDriver_; }

  // Blt to the window, or Flip. Returns the answer.
  HRESULT Present();
  // After a lost surface: RestoreAllSurfaces; when that fails or the display's format has
  // changed, every surface is made again. Returns the last answer; *remade tells which way.
  HRESULT Restore(bool* remade);
  // The display mode at its size and another depth (32 <-> 16): the surfaces become lost.
  HRESULT ChangeDepth(uint32_t* bits);
  // Handles the window's messages; false once the window is closed or Esc is pressed.
  bool PumpMessages();

 private:
  HRESULT MakeSurfaces(std::string* step);
  void ReleaseSurfaces();

  bool fullscreen_ = false;
  uint32_t width_ = 0, height_ = 0, code_ = 0;
  bool videoMemory_ = false;
  HWND window_ = nullptr;
  IDirectDraw7* dd_ = nullptr;
  IDirectDrawSurface7* primary_ = nullptr;
  IDirectDrawSurface7* back_ = nullptr;
  IDirectDrawSurface7* second_ = nullptr;
  IDirectDrawSurface* backForDriver_ = nullptr;
  IDirectDrawSurface* secondForDriver_ = nullptr;
  IDirectDrawClipper* clipper_ = nullptr;
};

}  // namespace zu::tool
