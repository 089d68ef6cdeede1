// JavaScript functions of the program that replace Emscripten's own (linked with --js-library).
mergeInto(LibraryManager.library, {
  // The drawing buffer's pixels per CSS pixel: the display's ratio, but at most the page's cap
  // (Module.parkingPixelRatioCap, 2 unless the page says otherwise). A 3x phone would otherwise
  // draw 2.25 times the pixels of a 2x one for a picture the eye cannot tell apart; SDL sizes
  // the canvas and scales touches by this ratio, so input stays where the finger is.
  emscripten_get_device_pixel_ratio: function() {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1.0;
    var cap = Module['parkingPixelRatioCap'] || 2;
    return Math.min(ratio, cap);
  },
});
