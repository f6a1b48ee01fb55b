// Keeping and sharing a run: the address's key script (played at start, kept current after each
// wait), the link to this screen, the screen's picture, full screen, and the page's messages
// about them. What the address holds is only ever handed to the program as a script and shown
// as text.
"use strict";

(function () {
  const prefix = "#keys=";
  const messageMs = 4000;
  const pictureMinWidth = 1280;

  const page = window.Module.page;
  const screenBox = document.getElementById("screen-box");
  const copyLink = document.getElementById("copy-link");
  const savePicture = document.getElementById("save-picture");
  const fullScreen = document.getElementById("full-screen");
  const status = document.getElementById("share-status");
  const linkFault = document.getElementById("link-fault");

  // Why a run cannot be linked, by the program's number for it (0: it can).
  const unlinkable = {
    1: ["Too long to link", "This run is too long to link."],
    2: ["Cannot link", "This run has a key a link cannot hold (such as Ctrl+Up or Alt+1)."],
  };
  let script = "";
  let link = 0;
  let statusTimer = null;

  function say(text) {
    status.textContent = text;
    clearTimeout(statusTimer);
    statusTimer = setTimeout(() => { status.textContent = ""; }, messageMs);
  }

  function reportFault(text) {
    linkFault.textContent = text;
    linkFault.hidden = false;
  }
  // The notice of a bad link goes with the first key or click.
  for (const type of ["keydown", "pointerdown"]) {
    window.addEventListener(type, () => { linkFault.hidden = true; }, { capture: true });
  }

  function addressScript() {
    const hash = window.location.hash;
    if (!hash.startsWith(prefix)) return "";
    try {
      return decodeURIComponent(hash.slice(prefix.length));
    } catch {
      reportFault("This link's key script was not played: its percent-encoding is broken.");
      return "";
    }
  }

  function pageAddress() {
    return window.location.pathname + window.location.search;
  }

  function setAddress(address) {
    if (address !== pageAddress() + window.location.hash) {
      window.history.replaceState(window.history.state, "", address);
    }
  }

  function showLinkable() {
    copyLink.textContent = link ? unlinkable[link][0] : "Copy link";
    copyLink.setAttribute("aria-disabled", link ? "true" : "false");
  }

  const linked = addressScript();
  page.linkScript = () => linked;
  page.linkFault = (message) => {
    reportFault("This link's key script was not played: " + message + ".");
  };
  page.recorded = (text, why) => {
    script = text;
    link = why;
    setAddress(pageAddress() + (!link && text ? prefix + encodeURIComponent(text) : ""));
    showLinkable();
  };
  // Another link to this page, typed or pasted into the address bar: the page plays it.
  window.addEventListener("hashchange", () => window.location.reload());
  const ended = page.ended;
  page.ended = (exitStatus) => {
    ended(exitStatus);
    setAddress(pageAddress());
  };

  function backToProgram() {
    screenBox.focus({ preventScroll: true });
  }

  copyLink.addEventListener("click", async () => {
    backToProgram();
    if (link) {
      say(unlinkable[link][1]);
      return;
    }
    const full = window.location.href.split("#")[0] +
                 (script ? prefix + encodeURIComponent(script) : "");
    try {
      await navigator.clipboard.writeText(full);
      say("Link copied: it brings back this screen.");
    } catch {
      say("The browser would not copy the link. The address bar holds it.");
    }
  });

  // ---- the picture ----

  function stamp() {
    const now = new Date();
    const two = (n) => String(n).padStart(2, "0");
    return `${now.getFullYear()}${two(now.getMonth() + 1)}${two(now.getDate())}-` +
           `${two(now.getHours())}${two(now.getMinutes())}${two(now.getSeconds())}`;
  }

  // The still picture, enlarged by the smallest whole factor that makes it at least
  // pictureMinWidth wide, each pixel a square block.
  page.picture = (rgba, width, height) => {
    const factor = Math.ceil(pictureMinWidth / width);
    const big = new ImageData(width * factor, height * factor);
    const out = new Uint32Array(big.data.buffer);
    const source = new Uint32Array(rgba.buffer, rgba.byteOffset, width * height);
    for (let y = 0; y < height * factor; ++y) {
      const from = Math.floor(y / factor) * width;
      const row = y * width * factor;
      for (let x = 0; x < width * factor; ++x) out[row + x] = source[from + Math.floor(x / factor)];
    }
    const picture = document.createElement("canvas");
    picture.width = big.width;
    picture.height = big.height;
    picture.getContext("2d").putImageData(big, 0, 0);
    picture.toBlob((blob) => {
      const url = URL.createObjectURL(blob);
      const anchor = document.createElement("a");
      anchor.href = url;
      anchor.download = `voltkit-${stamp()}.png`;
      anchor.click();
      setTimeout(() => URL.revokeObjectURL(url), 60000);
      say(`Picture saved (${big.width} x ${big.height}).`);
    }, "image/png");
  };
  savePicture.addEventListener("click", () => {
    backToProgram();
    page.request(7);
  });

  // ---- full screen ----

  if (!document.fullscreenEnabled) {
    fullScreen.hidden = true;
  }
  function showFullScreen() {
    fullScreen.textContent = document.fullscreenElement ? "Leave full screen" : "Full screen";
  }
  fullScreen.addEventListener("click", () => {
    const asked = document.fullscreenElement ? document.exitFullscreen()
                                             : document.documentElement.requestFullscreen();
    asked.catch(() => say("The browser would not change to full screen."));
    backToProgram();
  });
  document.addEventListener("fullscreenchange", showFullScreen);
})();
