// The screen's size: as large as the stage leaves it, 8:5, never cropped. A whole number of
// device pixels per screen pixel when that comes within 95% of the full fit (crisp pixels at
// nearly the full size); else the full fit itself, drawn nearest-neighbour, which the style
// sheet gives the box before any script runs, so the page does not move when this does.
"use strict";

(function () {
  const textWidth = 640;  // the text screen's image; the graphics screen's is half as wide
  const textHeight = 400;
  const wholeFactorShare = 0.95;

  const stage = document.getElementById("stage");
  const area = document.getElementById("screen-area");

  // The whole factor of device pixels per screen pixel for a stage of width x height CSS
  // pixels at ratio device pixels per CSS pixel, or 0 when the full fit is better.
  function wholeFactor(width, height, ratio) {
    const fit = Math.min((width * ratio) / textWidth, (height * ratio) / textHeight);
    const whole = Math.floor(fit + 1e-6);
    return whole >= 1 && whole >= fit * wholeFactorShare ? whole : 0;
  }

  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const width = stage.clientWidth;
    const height = stage.clientHeight;
    const whole = wholeFactor(width, height, ratio);
    if (whole) {
      // Centred, each edge on a device pixel.
      const boxWidth = (textWidth * whole) / ratio;
      const boxHeight = (textHeight * whole) / ratio;
      area.style.inset = "auto";
      area.style.margin = "0";
      area.style.width = boxWidth + "px";
      area.style.height = boxHeight + "px";
      area.style.left = Math.floor(((width - boxWidth) / 2) * ratio) / ratio + "px";
      area.style.top = Math.floor(((height - boxHeight) / 2) * ratio) / ratio + "px";
    } else {
      area.removeAttribute("style");  // the style sheet's full fit
    }
    area.dataset.scale = whole ? "whole" : "fit";
    const box = area.getBoundingClientRect();
    window.voltkitPage.notify("layout", box);
  }

  window.voltkitPage.layout = layout;
  // The stage changes with the window, the keypad's place and the browser's zoom.
  new ResizeObserver(layout).observe(stage);
  window.addEventListener("resize", layout);
  // Moving to a screen of another pixel density changes the ratio without a resize.
  function watchRatio() {
    const ratio = window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`);
    ratio.addEventListener("change", () => {
      layout();
      watchRatio();
    }, { once: true });
  }
  watchRatio();
  layout();
})();
