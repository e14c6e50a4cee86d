// The page's own parts of the runtime. The canvas's pixel density is the
// device's capped by the graphics level (the page's Module.tractorPixelRatio).
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    return Module.tractorPixelRatio ? Module.tractorPixelRatio() : (window.devicePixelRatio || 1);
  },
});
