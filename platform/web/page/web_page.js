// The page around voltkit-web: the canvas and its scaling, the browser's events queued for the
// program, the beep, and the notice when the program has ended.
"use strict";

(function () {
  const textWidth = 640;  // the text screen's image; the graphics screen's is half as wide
  const textHeight = 400;
  const kinds = { key: 1, character: 2, move: 3, press: 4, release: 5, leave: 6, picture: 7,
                  restart: 8 };
  const modifierBits = { Shift: 1, Control: 2, Alt: 4, Meta: 8, AltGraph: 16, NumLock: 32 };
  const beepHz = 800;
  const beepSeconds = 0.2;
  const beepRampSeconds = 0.005;

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const keyboard = document.getElementById("keyboard");
  const notice = document.getElementById("notice");
  const noticeText = document.getElementById("notice-text");
  const restart = document.getElementById("restart");

  const queue = [];
  let wake = null;  // resolves the program's wait
  let running = true;
  let audio = null;

  function setState(state) {
    document.body.dataset.state = state;
    layout();
  }

  function push(event) {
    if (!running) return;
    const last = queue[queue.length - 1];
    if (event.kind === kinds.move && last && last.kind === kinds.move) {
      queue[queue.length - 1] = event;  // only the latest position matters
    } else {
      queue.push(event);
    }
    document.body.dataset.waiting = "no";
    if (wake) wake();
  }

  // Whole multiples of the image in device pixels, centred; both screens fill the same area.
  function layout() {
    const ratio = window.devicePixelRatio || 1;
    const stage = document.getElementById("stage");
    const fit = Math.min((stage.clientWidth * ratio) / textWidth,
                         (stage.clientHeight * ratio) / textHeight);
    const scale = Math.max(1, Math.floor(fit + 1e-6));
    canvas.style.width = (textWidth * scale) / ratio + "px";
    canvas.style.height = (textHeight * scale) / ratio + "px";
  }

  // ---- the keyboard ----

  function modifiers(event) {
    let bits = 0;
    for (const name in modifierBits) {
      if (event.getModifierState && event.getModifierState(name)) bits |= modifierBits[name];
    }
    if (event.shiftKey) bits |= modifierBits.Shift;
    if (event.ctrlKey) bits |= modifierBits.Control;
    if (event.altKey) bits |= modifierBits.Alt;
    if (event.metaKey) bits |= modifierBits.Meta;
    return bits;
  }

  function ours(target) {
    return target === canvas || target === keyboard || target === document.body ||
           target === document.documentElement;
  }

  const modifierKeys = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock",
                                "NumLock", "ScrollLock", "OS", "Fn"]);

  // The audio service runs only while a beep sounds: a running context keeps the browser busy.
  let tones = 0;
  function startAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || audio) return;
    audio = new Context();
    audio.addEventListener("statechange", () => { window.voltkitBeeps.audio = audio.state; });
    if (tones === 0) audio.suspend();
  }

  window.addEventListener("keydown", (event) => {
    // F11 is the browser's full screen.
    if (!running || !ours(event.target) || event.key === "F11") return;
    startAudio();
    // Keys of on-screen keyboards and input methods come as text, through the input below.
    if (event.isComposing || event.key === "Unidentified" || event.key === "Process" ||
        event.keyCode === 229) return;
    const bits = modifiers(event);
    if (modifierKeys.has(event.key) || (bits & modifierBits.Meta)) return;
    const characters = Array.from(event.key);
    const character = characters.length === 1 ? event.key.codePointAt(0) : 0;
    push({ kind: kinds.key, values: [character, bits, 0], text: event.key + "\n" + event.code });
    // The program takes the key: no help page for F1, no history for Backspace, no focus move
    // for Tab.
    event.preventDefault();
  });

  function typeText(text) {
    for (const character of text) {
      push({ kind: kinds.character, values: [character.codePointAt(0), 0, 0] });
    }
  }

  function typeKey(key) {
    push({ kind: kinds.key, values: [0, 0, 0], text: key + "\n" });
  }

  // The hidden input keeps a blank, so that an on-screen keyboard's Backspace has something to
  // delete and reports it.
  function clearKeyboard() {
    keyboard.value = " ";
    keyboard.setSelectionRange(1, 1);
  }

  keyboard.addEventListener("input", (event) => {
    if (event.isComposing) return;
    if (event.inputType === "deleteContentBackward") {
      typeKey("Backspace");
    } else if (event.inputType === "insertLineBreak") {
      typeKey("Enter");
    } else if (event.data) {
      typeText(event.data);
    }
    clearKeyboard();
  });
  keyboard.addEventListener("compositionend", (event) => {
    if (event.data) typeText(event.data);
    clearKeyboard();
  });
  keyboard.addEventListener("keydown", (event) => {
    if (event.key === "Enter" && event.keyCode === 229) typeKey("Enter");
  });

  // ---- the pointer ----

  function position(event) {
    const box = canvas.getBoundingClientRect();
    return [Math.floor(((event.clientX - box.left) * textWidth) / box.width),
            Math.floor(((event.clientY - box.top) * textHeight) / box.height)];
  }

  canvas.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    startAudio();
    if (event.pointerType === "mouse") {
      canvas.focus({ preventScroll: true });
    } else {
      // A tap also brings up the on-screen keyboard.
      clearKeyboard();
      keyboard.focus({ preventScroll: true });
    }
    canvas.setPointerCapture(event.pointerId);
    const [x, y] = position(event);
    push({ kind: kinds.press, values: [x, y, event.button] });
  });
  canvas.addEventListener("pointerup", (event) => {
    const [x, y] = position(event);
    push({ kind: kinds.release, values: [x, y, event.button] });
    // A finger does not hover: no cell stays marked where it was lifted.
    if (event.pointerType !== "mouse") push({ kind: kinds.leave, values: [0, 0, 0] });
  });
  canvas.addEventListener("pointercancel", (event) => {
    const [x, y] = position(event);
    push({ kind: kinds.release, values: [x, y, event.button < 0 ? 0 : event.button] });
  });
  canvas.addEventListener("pointermove", (event) => {
    const [x, y] = position(event);
    push({ kind: kinds.move, values: [x, y, 0] });
  });
  canvas.addEventListener("pointerleave", (event) => {
    if (event.pointerType === "mouse") push({ kind: kinds.leave, values: [0, 0, 0] });
  });
  canvas.addEventListener("contextmenu", (event) => event.preventDefault());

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
  // The program starts again in this page: nothing is loaded.
  let aborted = false;  // the runtime has stopped for good: only a reload starts it again
  restart.addEventListener("click", () => {
    if (aborted) {
      window.location.reload();
      return;
    }
    notice.hidden = true;
    running = true;
    queue.length = 0;
    setState("running");
    canvas.focus({ preventScroll: true });
    page.request(kinds.restart);
  });

  function showNotice(text) {
    running = false;
    queue.length = 0;
    noticeText.textContent = text;
    notice.hidden = false;
    restart.focus();
  }

  // ---- what the program calls ----

  const page = {
    nextEvent() {
      return queue.length ? queue.shift() : null;
    },
    waitForEvent(timeoutMs) {
      if (queue.length) return Promise.resolve();
      // Seen by the tests, as the beeps are: how often the program slept, and whether it sleeps
      // now.
      window.voltkitWaits += 1;
      document.body.dataset.waiting = "yes";
      return new Promise((resolve) => {
        let timer = null;
        wake = () => {
          wake = null;
          if (timer !== null) clearTimeout(timer);
          resolve();
        };
        if (timeoutMs >= 0) timer = setTimeout(wake, timeoutMs);
      });
    },
    // rgba: the patch at x, y that changed.
    present(rgba, width, height, x, y, patchWidth, patchHeight, arrow) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
      }
      if (patchWidth > 0 && patchHeight > 0) {
        context.putImageData(new ImageData(new Uint8ClampedArray(rgba), patchWidth, patchHeight),
                             x, y);
      }
      canvas.classList.toggle("arrow", arrow);
      if (document.body.dataset.state === "loading") {
        setState("running");
        window.voltkitFirstDrawMs = performance.now();
        canvas.focus({ preventScroll: true });
      }
    },
    // A request the page makes of the program, also once it has ended.
    request(kind) {
      queue.push({ kind, values: [0, 0, 0] });
      if (wake) wake();
    },
    beep() {
      window.voltkitBeeps.asked += 1;
      // Silent until the page has had a key or a click: browsers start sound only then.
      if (!audio || audio.state === "closed") return;
      window.voltkitBeeps.sounded += 1;
      tones += 1;
      if (audio.state !== "running") audio.resume();
      const start = audio.currentTime;
      const end = start + beepSeconds;
      const tone = audio.createOscillator();
      const level = audio.createGain();
      tone.type = "square";
      tone.frequency.value = beepHz;
      level.gain.setValueAtTime(0, start);
      level.gain.linearRampToValueAtTime(0.1, start + beepRampSeconds);
      level.gain.setValueAtTime(0.1, end - beepRampSeconds);
      level.gain.linearRampToValueAtTime(0, end);
      tone.connect(level).connect(audio.destination);
      tone.addEventListener("ended", () => {
        tones -= 1;
        if (tones === 0) audio.suspend();
      });
      tone.start(start);
      tone.stop(end);
    },
    ended(status) {
      setState("ended");
      showNotice(status === 0 ? "The program has ended." :
                                "The program has ended with status " + status + ".");
    },
    failed(message) {
      setState("failed");
      showNotice("The program stopped: " + message);
    },
  };

  window.voltkitWaits = 0;
  window.voltkitBeeps = { asked: 0, sounded: 0, audio: "none" };
  layout();
  clearKeyboard();
  window.Module = {
    page,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => {
      aborted = true;
      setState("failed");
      showNotice("The program stopped: " + what);
    },
  };
})();
