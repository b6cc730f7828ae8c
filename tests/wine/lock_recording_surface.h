/*
 * Lets a test pass the wrapper wherever a surface is expected and afterwards check through locks()
 * how it was locked. Lock is the one COM method here that chooses between forwarding and refusing,
 * and it logs a LockCall either way. The log belongs to the wrapper, while pixels, descriptions
 * and drawing state stay with the real surface, which has to outlive the wrapper. Interfaces and
 * surfaces obtained through the forwarded calls come from the real surface, so locking those
 * leaves no entry here.
 */
#pragma once
// An IDirectDrawSurface in front of a real one that records what each Lock asks for and, like a
// surface that a blit is still drawing into, answers DDERR_WASSTILLDRAWING to a Lock without
// DDLOCK_WAIT. Every other call goes to the real surface. The test owns it: AddRef and Release
// only count.
#include <ddraw.h>
#include <windows.h>

#include <vector>

namespace wine_tests {

// One entry per Lock call. It keeps whether the pointers were given, not the pointers, since the
// caller's rectangle may be gone by the time a test looks.
struct LockCall {
  // False means a null rectangle, which asks DirectDraw for the whole surface.
  bool withRectangle;
  DWORD flags;
  bool withEvent;
  // The real surface's result, or DDERR_WASSTILLDRAWING when the call was refused here.
  HRESULT answer;
};

class LockRecordingSurface : public IDirectDrawSurface {
 public:
  // Borrows the pointer without AddRef, so the caller keeps the real surface alive for as long as
  // the wrapper is used.
  explicit LockRecordingSurface(IDirectDrawSurface* real) : real_(real) {}
  // A copy would be a second COM object with its own count and log over the same real surface.
  LockRecordingSurface(const LockRecordingSurface&) = delete;
  LockRecordingSurface& operator=(const LockRecordingSurface&) = delete;
  // The interface declares no destructor, so this one takes a new vtable slot after the
  // interface's methods and leaves the slots that callers use in place.
  virtual ~LockRecordingSurface() = default;

  // Entries are in call order. A further Lock may reallocate the vector, so references to entries
  // do not survive it.
  const std::vector<LockCall>& locks() const { return locks_; }

  // The object returned is the real surface's own, with its reference counted there.
  STDMETHOD(QueryInterface)(REFIID riid, void** object) override {
    return real_->QueryInterface(riid, object);
  }
  STDMETHOD_(ULONG, AddRef)() override { return ++references_; }
  // Reaching 0 deletes nothing, which allows a wrapper to live on the stack, and the real
  // surface's count does not change.
  STDMETHOD_(ULONG, Release)() override { return --references_; }
  STDMETHOD(Lock)(LPRECT rect, LPDDSURFACEDESC desc, DWORD flags, HANDLE event) override {
    // Only the DDLOCK_WAIT bit decides: DDLOCK_WAIT | DDLOCK_READONLY is forwarded with both
    // flags, while DDLOCK_READONLY alone is refused. A refusal leaves desc unwritten and the real
    // surface unlocked, so no Unlock belongs to it.
    const HRESULT answer =
        (flags & DDLOCK_WAIT) != 0 ? real_->Lock(rect, desc, flags, event) : DDERR_WASSTILLDRAWING;
    // Refused calls are logged too, so a caller that retries without DDLOCK_WAIT shows up as
    // several entries.
    locks_.push_back({rect != nullptr, flags, event != nullptr, answer});
    return answer;
  }

  STDMETHOD(AddAttachedSurface)(LPDIRECTDRAWSURFACE lpDDSAttachedSurface) override {
    return real_->AddAttachedSurface(lpDDSAttachedSurface);
  }
  STDMETHOD(AddOverlayDirtyRect)(LPRECT lpRect) override {
    return real_->AddOverlayDirtyRect(lpRect);
  }
  STDMETHOD(Blt)
  (LPRECT lpDestRect, LPDIRECTDRAWSURFACE lpDDSrcSurface, LPRECT lpSrcRect, DWORD dwFlags,
   LPDDBLTFX lpDDBltFx) override {
    return real_->Blt(lpDestRect, lpDDSrcSurface, lpSrcRect, dwFlags, lpDDBltFx);
  }
  STDMETHOD(BltBatch)(LPDDBLTBATCH lpDDBltBatch, DWORD dwCount, DWORD dwFlags) override {
    return real_->BltBatch(lpDDBltBatch, dwCount, dwFlags);
  }
  STDMETHOD(BltFast)
  (DWORD dwX, DWORD dwY, LPDIRECTDRAWSURFACE lpDDSrcSurface, LPRECT lpSrcRect,
   DWORD dwTrans) override {
    return real_->BltFast(dwX, dwY, lpDDSrcSurface, lpSrcRect, dwTrans);
  }
  STDMETHOD(DeleteAttachedSurface)
  (DWORD dwFlags, LPDIRECTDRAWSURFACE lpDDSAttachedSurface) override {
    return real_->DeleteAttachedSurface(dwFlags, lpDDSAttachedSurface);
  }
  STDMETHOD(EnumAttachedSurfaces)
  (LPVOID lpContext, LPDDENUMSURFACESCALLBACK lpEnumSurfacesCallback) override {
    return real_->EnumAttachedSurfaces(lpContext, lpEnumSurfacesCallback);
  }
  STDMETHOD(EnumOverlayZOrders)
  (DWORD dwFlags, LPVOID lpContext, LPDDENUMSURFACESCALLBACK lpfnCallback) override {
    return real_->EnumOverlayZOrders(dwFlags, lpContext, lpfnCallback);
  }
  STDMETHOD(Flip)(LPDIRECTDRAWSURFACE lpDDSurfaceTargetOverride, DWORD dwFlags) override {
    return real_->Flip(lpDDSurfaceTargetOverride, dwFlags);
  }
  STDMETHOD(GetAttachedSurface)
  (LPDDSCAPS lpDDSCaps, LPDIRECTDRAWSURFACE* lplpDDAttachedSurface) override {
    return real_->GetAttachedSurface(lpDDSCaps, lplpDDAttachedSurface);
  }
  // The real surface answers, so this can report it idle while Lock still refuses calls without
  // DDLOCK_WAIT.
  STDMETHOD(GetBltStatus)(DWORD dwFlags) override { return real_->GetBltStatus(dwFlags); }
  STDMETHOD(GetCaps)(LPDDSCAPS lpDDSCaps) override { return real_->GetCaps(lpDDSCaps); }
  STDMETHOD(GetClipper)(LPDIRECTDRAWCLIPPER* lplpDDClipper) override {
    return real_->GetClipper(lplpDDClipper);
  }
  STDMETHOD(GetColorKey)(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) override {
    return real_->GetColorKey(dwFlags, lpDDColorKey);
  }
  STDMETHOD(GetDC)(HDC* lphDC) override { return real_->GetDC(lphDC); }
  STDMETHOD(GetFlipStatus)(DWORD dwFlags) override { return real_->GetFlipStatus(dwFlags); }
  STDMETHOD(GetOverlayPosition)(LPLONG lplX, LPLONG lplY) override {
    return real_->GetOverlayPosition(lplX, lplY);
  }
  STDMETHOD(GetPalette)(LPDIRECTDRAWPALETTE* lplpDDPalette) override {
    return real_->GetPalette(lplpDDPalette);
  }
  STDMETHOD(GetPixelFormat)(LPDDPIXELFORMAT lpDDPixelFormat) override {
    return real_->GetPixelFormat(lpDDPixelFormat);
  }
  STDMETHOD(GetSurfaceDesc)(LPDDSURFACEDESC lpDDSurfaceDesc) override {
    return real_->GetSurfaceDesc(lpDDSurfaceDesc);
  }
  STDMETHOD(Initialize)(LPDIRECTDRAW lpDD, LPDDSURFACEDESC lpDDSurfaceDesc) override {
    return real_->Initialize(lpDD, lpDDSurfaceDesc);
  }
  STDMETHOD(IsLost)() override { return real_->IsLost(); }
  STDMETHOD(ReleaseDC)(HDC hDC) override { return real_->ReleaseDC(hDC); }
  STDMETHOD(Restore)() override { return real_->Restore(); }
  STDMETHOD(SetClipper)(LPDIRECTDRAWCLIPPER lpDDClipper) override {
    return real_->SetClipper(lpDDClipper);
  }
  STDMETHOD(SetColorKey)(DWORD dwFlags, LPDDCOLORKEY lpDDColorKey) override {
    return real_->SetColorKey(dwFlags, lpDDColorKey);
  }
  STDMETHOD(SetOverlayPosition)(LONG lX, LONG lY) override {
    return real_->SetOverlayPosition(lX, lY);
  }
  STDMETHOD(SetPalette)(LPDIRECTDRAWPALETTE lpDDPalette) override {
    return real_->SetPalette(lpDDPalette);
  }
  // Unlocks are not logged, so locks() cannot show whether each Lock was paired with one.
  STDMETHOD(Unlock)(LPVOID lpSurfaceData) override { return real_->Unlock(lpSurfaceData); }
  STDMETHOD(UpdateOverlay)
  (LPRECT lpSrcRect, LPDIRECTDRAWSURFACE lpDDDestSurface, LPRECT lpDestRect, DWORD dwFlags,
   LPDDOVERLAYFX lpDDOverlayFx) override {
    return real_->UpdateOverlay(lpSrcRect, lpDDDestSurface, lpDestRect, dwFlags, lpDDOverlayFx);
  }
  STDMETHOD(UpdateOverlayDisplay)(DWORD dwFlags) override {
    return real_->UpdateOverlayDisplay(dwFlags);
  }
  STDMETHOD(UpdateOverlayZOrder)(DWORD dwFlags, LPDIRECTDRAWSURFACE lpDDSReference) override {
    return real_->UpdateOverlayZOrder(dwFlags, lpDDSReference);
  }

 private:
  IDirectDrawSurface* real_;
  // Starts at 1 for the creator's reference, as COM objects do: AddRef then returns 2 and the
  // matching Release 1.
  ULONG references_ = 1;
  std::vector<LockCall> locks_;
};

}  // namespace wine_tests
