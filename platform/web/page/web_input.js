// The keyboard, the clipboard and the pointer, as events for the program; the keys the browser
// keeps; focus in and out of the screen.
"use strict";

(function () {
  const textWidth = 640;  // pointer positions go in the units of the text screen's image
  const textHeight = 400;
  const pasteLimit = 4096;  // characters one paste may type
  const modifierBits = { Shift: 1, Control: 2, Alt: 4, Meta: 8, AltGraph: 16, NumLock: 32 };
  const modifierKeys = new Set(["Shift", "Control", "Alt", "AltGraph", "Meta", "CapsLock",
                                "NumLock", "ScrollLock", "OS", "Fn"]);

  const voltkit = window.voltkitPage;
  const { kinds, push } = voltkit;
  const screenBox = document.getElementById("screen-box");
  const area = document.getElementById("screen-area");
  const mirror = document.getElementById("screen-text");
  const keyboard = document.getElementById("keyboard");
  const composition = document.getElementById("composition");
  const firstButton = document.getElementById("copy-text");

  // Keys the browser keeps because the program gives them no meaning: zoom, full screen, the
  // address bar, find, print, reload, new tabs and windows, history. The line editor's own
  // Ctrl keys (Ctrl+F, Ctrl+R, Ctrl+N among them) stay the program's.
  const browserKeys = [
    { ctrl: true, codes: ["Equal", "Minus", "Digit0", "NumpadAdd", "NumpadSubtract", "Numpad0"] },
    { ctrl: true, keys: ["+", "=", "-", "_", "0"] },
    { keys: ["F3", "F5", "F6", "F11"] },
    { ctrl: true, keys: ["F5", "PageUp", "PageDown", "Tab"] },
    { ctrl: true, letters: "lgpthw" },
    { ctrl: true, shift: true, letters: "nrt" },
    { alt: true, letters: "d" },
    { alt: true, keys: ["ArrowLeft", "ArrowRight", "Home"] },
  ];

  function browserKeeps(event) {
    const ctrl = event.ctrlKey && !event.altKey;
    const alt = event.altKey && !event.ctrlKey;
    const letter = event.code.startsWith("Key") ? event.code.slice(3).toLowerCase() : "";
    return browserKeys.some((rule) =>
      !!rule.ctrl === ctrl && !!rule.alt === alt && (!rule.shift || event.shiftKey) &&
      ((rule.codes && rule.codes.includes(event.code)) ||
       (rule.keys && rule.keys.includes(event.key)) ||
       (rule.letters && letter && rule.letters.includes(letter))));
  }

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

  function selectedText() {
    const selection = document.getSelection();
    return selection && !selection.isCollapsed ? selection.toString() : "";
  }

  // Typing goes on from where the program is: a selection made for copying ends.
  function clearSelection() {
    const selection = document.getSelection();
    if (selection && !selection.isCollapsed && mirror.contains(selection.anchorNode)) {
      selection.removeAllRanges();
    }
  }

  const commitKeys = new Set(["Enter", "Escape"]);

  function ours(target) {
    return target === screenBox || target === keyboard || target === document.body ||
           target === document.documentElement || mirror.contains(target);
  }

  window.addEventListener("keydown", (event) => {
    if (!voltkit.running() || !ours(event.target)) return;
    voltkit.startAudio();
    // Keys of on-screen keyboards and input methods come as text, through the input below.
    if (event.isComposing || event.key === "Unidentified" || event.key === "Process" ||
        event.keyCode === 229) return;
    const bits = modifiers(event);
    if (modifierKeys.has(event.key) || (bits & modifierBits.Meta)) return;
    const ctrlOnly = event.ctrlKey && !event.altKey;
    // Copy and paste as terminal emulators have them: Ctrl+C copies a selection (without one
    // it is the break), Ctrl+V and Shift+Insert paste.
    if (ctrlOnly && (event.code === "KeyC" || event.key === "Insert") && selectedText()) return;
    if ((ctrlOnly && event.code === "KeyV") ||
        (event.shiftKey && !event.ctrlKey && event.key === "Insert")) return;
    if (browserKeeps(event)) return;
    // Shift+Tab leaves the screen for the page's buttons (Shift+Tab from there comes back).
    if (event.key === "Tab" && event.shiftKey && !event.ctrlKey && !event.altKey) {
      event.preventDefault();
      firstButton.focus();
      return;
    }
    const characters = Array.from(event.key);
    const character = characters.length === 1 ? event.key.codePointAt(0) : 0;
    clearSelection();
    if (commitKeys.has(event.key)) voltkit.notify("commit");
    push({ kind: kinds.key, values: [character, bits, 0], text: event.key + "\n" + event.code });
    // The program takes the key: no help page for F1, no history for Backspace, no focus move
    // for Tab.
    event.preventDefault();
  });

  // ---- text: pastes, on-screen keyboards and input methods ----

  // Control characters are dropped and a line end is Enter; beyond pasteLimit characters the
  // rest is cut, with one beep. The text is looked at no further than that, however long.
  function typeText(text, limit) {
    let typed = 0;
    let previous = "";
    for (const character of text) {
      const code = character.codePointAt(0);
      const lineEnd = character === "\n" || character === "\r";
      const control = code < 0x20 || (code >= 0x7f && code < 0xa0);
      if (lineEnd && previous === "\r" && character === "\n") {
        previous = character;
        continue;  // CR LF is one line end
      }
      previous = character;
      if (control && !lineEnd) continue;
      if (typed === limit) {
        voltkit.sound();
        window.voltkitBeeps.cut += 1;
        return;
      }
      typed += 1;
      if (lineEnd) {
        voltkit.notify("commit");
        voltkit.typeKey("Enter");
      } else {
        voltkit.typeCharacter(character);
      }
    }
  }

  function paste(text) {
    if (!voltkit.running() || !text) return;
    clearSelection();
    typeText(text, pasteLimit);
  }

  document.addEventListener("paste", (event) => {
    if (!ours(event.target)) return;
    event.preventDefault();
    voltkit.startAudio();
    paste(event.clipboardData ? event.clipboardData.getData("text/plain") : "");
  });

  // The hidden input keeps a blank, so that an on-screen keyboard's Backspace has something to
  // delete and reports it.
  function clearKeyboard() {
    keyboard.value = " ";
    keyboard.setSelectionRange(1, 1);
  }

  function showComposition(text) {
    composition.textContent = text;
    composition.hidden = !text;
  }

  keyboard.addEventListener("input", (event) => {
    if (event.isComposing) return;
    if (event.inputType === "deleteContentBackward") {
      voltkit.typeKey("Backspace");
    } else if (event.inputType === "insertLineBreak") {
      voltkit.notify("commit");
      voltkit.typeKey("Enter");
    } else if (event.data) {
      typeText(event.data, pasteLimit);
    }
    clearKeyboard();
  });
  // Text being composed shows over the screen as it is typed; the program gets it when it is
  // committed.
  keyboard.addEventListener("compositionupdate", (event) => showComposition(event.data || ""));
  keyboard.addEventListener("compositionend", (event) => {
    showComposition("");
    if (event.data) typeText(event.data, pasteLimit);
    clearKeyboard();
  });
  keyboard.addEventListener("blur", () => showComposition(""));
  keyboard.addEventListener("keydown", (event) => {
    if (event.key === "Enter" && event.keyCode === 229) {
      voltkit.notify("commit");
      voltkit.typeKey("Enter");
    }
  });

  voltkit.openKeyboard = () => {
    clearKeyboard();
    keyboard.focus({ preventScroll: true });
  };
  voltkit.paste = paste;

  // ---- the pointer ----

  function position(event) {
    const box = area.getBoundingClientRect();
    return [Math.floor(((event.clientX - box.left) * textWidth) / box.width),
            Math.floor(((event.clientY - box.top) * textHeight) / box.height)];
  }

  // The main button of a mouse and a finger's tap click when they are let go: a drag of the
  // mouse selects text instead, and a finger that pans or pinches clicks nothing.
  let held = null;  // { id, x, y } of a main-button press not yet passed on

  area.addEventListener("pointerdown", (event) => {
    voltkit.startAudio();
    const mouse = event.pointerType === "mouse";
    // A finger neither moves focus (the system keyboard stays as it is) nor selects.
    if (!mouse) event.preventDefault();
    if (mouse && event.button !== 0) {
      event.preventDefault();
      screenBox.focus({ preventScroll: true });
      const [x, y] = position(event);
      push({ kind: kinds.press, values: [x, y, event.button] });
      return;
    }
    const [x, y] = position(event);
    held = { id: event.pointerId, x, y };
  });

  window.addEventListener("pointerup", (event) => {
    const mouse = event.pointerType === "mouse";
    if (held && held.id === event.pointerId) {
      const { x, y } = held;
      held = null;
      if (!mouse || !selectedText()) {
        clearSelection();
        push({ kind: kinds.press, values: [x, y, 0] });
        push({ kind: kinds.release, values: [x, y, 0] });
      }
      // A finger does not hover: no cell stays marked where it was lifted.
      if (!mouse) push({ kind: kinds.leave, values: [0, 0, 0] });
    } else if (mouse && event.button !== 0) {
      const [x, y] = position(event);
      push({ kind: kinds.release, values: [x, y, event.button] });
    }
  });
  window.addEventListener("pointercancel", (event) => {
    if (held && held.id === event.pointerId) held = null;
  });
  area.addEventListener("pointermove", (event) => {
    if (event.pointerType !== "mouse") return;
    const [x, y] = position(event);
    push({ kind: kinds.move, values: [x, y, 0] });
  });
  area.addEventListener("pointerleave", (event) => {
    if (event.pointerType === "mouse") push({ kind: kinds.leave, values: [0, 0, 0] });
  });
  area.addEventListener("contextmenu", (event) => event.preventDefault());

  window.voltkitBeeps.cut = 0;
  // The program starts with the keys its own; the focus ring shows once the keyboard moves the
  // focus, not for this.
  screenBox.addEventListener("blur", () => delete screenBox.dataset.quiet);
  voltkit.hooks.state.push((state) => {
    if (state !== "running") return;
    screenBox.dataset.quiet = "";
    screenBox.focus({ preventScroll: true });
  });
})();
