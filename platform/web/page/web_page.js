// The page around voltkit-web: the queue of the browser's events for the program, its waits,
// the canvas, the beep and the notice when the program has ended. The layout, the text mirror,
// the keyboard and pointer, and the touch keypad are the other web_*.js files, which attach to
// window.voltkitPage before voltkit-web.js starts the program.
"use strict";

(function () {
  const kinds = { key: 1, character: 2, move: 3, press: 4, release: 5, leave: 6, picture: 7,
                  restart: 8 };
  const beepHz = 800;
  const beepSeconds = 0.2;
  const beepRampSeconds = 0.005;
  // Events handed to the program between two yields to the browser, so that a long paste or a
  // flood of keys never holds the page for long.
  const eventsPerTurn = 64;
  // Queued keys beyond this are dropped (with one beep): typing cannot get this far ahead, and
  // memory stays bounded whatever a script or input method sends.
  const queueLimit = 8192;

  const canvas = document.getElementById("screen");
  const context = canvas.getContext("2d", { alpha: false });
  const notice = document.getElementById("notice");
  const noticeText = document.getElementById("notice-text");
  const restart = document.getElementById("restart");

  // A queue read from its head: taking from the front stays cheap however long it grows.
  const queue = [];
  let head = 0;
  let handedThisTurn = 0;
  let wake = null;  // resolves the program's wait
  let running = true;
  let audio = null;
  let toneEnd = 0;  // when the tone now sounding ends, in the audio clock
  let tones = 0;  // tones sounding: the audio service runs only while one does
  let overflowBeeped = false;

  // What the other files hook into: each wait of the program, a change of the screen's text,
  // of the page's state or of the screen's place, and a key that ends an entry or a choice.
  const hooks = { wait: [], text: [], state: [], layout: [], commit: [] };
  function notify(name, ...values) {
    for (const hook of hooks[name]) hook(...values);
  }

  function queued() {
    return queue.length - head;
  }

  function setState(state) {
    document.body.dataset.state = state;
    notify("state", state);
  }

  function push(event) {
    if (!running) return false;
    const last = queued() ? queue[queue.length - 1] : null;
    if (event.kind === kinds.move && last && last.kind === kinds.move) {
      queue[queue.length - 1] = event;  // only the latest position matters
    } else if (queued() >= queueLimit &&
               (event.kind === kinds.key || event.kind === kinds.character)) {
      if (!overflowBeeped) sound();
      overflowBeeped = true;
      return false;
    } else {
      queue.push(event);
    }
    document.body.dataset.waiting = "no";
    if (wake) wake();
    return true;
  }

  function typeCharacter(character) {
    return push({ kind: kinds.character, values: [character.codePointAt(0), 0, 0] });
  }

  function typeKey(key) {
    return push({ kind: kinds.key, values: [0, 0, 0], text: key + "\n" });
  }

  // ---- sound ----

  // A running audio context keeps the browser busy: it is suspended whenever no tone sounds.
  function startAudio() {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context || audio) return;
    audio = new Context();
    audio.addEventListener("statechange", () => { window.voltkitBeeps.audio = audio.state; });
    if (tones === 0) audio.suspend();
  }

  // One tone at a time: a beep asked for while one sounds is not sounded again. Returns
  // whether it sounded.
  function sound() {
    // Silent until the page has had a key or a click: browsers start sound only then.
    if (!audio || audio.state === "closed") return false;
    const start = audio.currentTime;
    if (start < toneEnd) return false;
    tones += 1;
    if (audio.state !== "running") audio.resume();
    const end = start + beepSeconds;
    toneEnd = end;
    window.voltkitBeeps.sounded += 1;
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
    return true;
  }

  function showNotice(text) {
    running = false;
    queue.length = 0;
    head = 0;
    noticeText.textContent = text;
    notice.hidden = false;
    restart.focus();
  }

  // The program starts again in this page, loading nothing; only a runtime that has itself
  // stopped needs the page loaded again.
  let aborted = false;
  restart.addEventListener("click", () => {
    if (aborted) {
      window.location.reload();
      return;
    }
    notice.hidden = true;
    running = true;
    queue.length = 0;
    head = 0;
    setState("running");
    document.getElementById("screen-box").focus({ preventScroll: true });
    page.request(kinds.restart);
  });

  // Resolves on the browser's next turn, after input and drawing: a posted message is not
  // throttled as a timer of 0 is.
  const channel = new MessageChannel();
  const turns = [];
  channel.port1.onmessage = () => turns.shift()();
  function nextTurn() {
    return new Promise((resolve) => {
      turns.push(resolve);
      channel.port2.postMessage(0);
    });
  }

  // ---- what the program calls ----

  const page = {
    nextEvent() {
      if (!queued() || handedThisTurn >= eventsPerTurn) return null;
      handedThisTurn += 1;
      const event = queue[head];
      queue[head] = undefined;
      head += 1;
      if (head === queue.length || head >= 4096) {
        queue.splice(0, head);
        head = 0;
      }
      if (queued() < queueLimit) overflowBeeped = false;
      return event;
    },
    waitForEvent(timeoutMs) {
      handedThisTurn = 0;
      // More is queued than one turn takes: let the browser draw and take input, then go on.
      if (queued()) return nextTurn();
      // Seen by the tests, as the beeps are: how often the program slept, and whether it sleeps
      // now.
      window.voltkitWaits += 1;
      notify("wait");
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
      document.body.classList.toggle("arrow", arrow);
      if (document.body.dataset.state === "loading") {
        setState("running");
        window.voltkitFirstDrawMs = performance.now();
      }
    },
    showText(rows, columns, cursorRow, curve) {
      notify("text", rows, columns, cursorRow, curve);
    },
    // A request the page makes of the program, also once it has ended.
    request(kind) {
      queue.push({ kind, values: [0, 0, 0] });
      if (wake) wake();
    },
    beep() {
      window.voltkitBeeps.asked += 1;
      sound();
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
  window.voltkitPage = {
    kinds, hooks, notify, push, typeCharacter, typeKey, startAudio, sound,
    running: () => running,
  };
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
