// The touch keypad (#keypad, shown on touch screens): the keys numbers are made of, Enter,
// Backspace and Esc, and the key that opens the system keyboard for letters.
"use strict";

(function () {
  const voltkit = window.voltkitPage;
  const keypad = document.getElementById("keypad");

  // data-text keys type their character; data-key keys are the named keys.
  keypad.addEventListener("click", (event) => {
    const key = event.target.closest("button");
    if (!key || !voltkit.running()) return;
    voltkit.startAudio();
    if (key.id === "keyboard-button") {
      voltkit.openKeyboard();
    } else if (key.dataset.text) {
      voltkit.typeCharacter(key.dataset.text);
    } else if (key.dataset.key) {
      if (key.dataset.key !== "Backspace") voltkit.notify("commit");
      voltkit.typeKey(key.dataset.key);
    }
  });
  // A key pressed keeps the focus where it is, so an open system keyboard stays open.
  keypad.addEventListener("pointerdown", (event) => {
    if (event.target.closest("button") && event.target.id !== "keyboard-button") {
      event.preventDefault();
    }
  });
})();
