// The screen as text: #screen-text lies over the canvas, one row of real text per screen row,
// cell for cell, so that selecting over the screen selects its words; screen readers read it,
// and #announce speaks the rows that are new at each wait. On a plotted screen a table of the
// curve follows the rows. #copy-text copies it all.
"use strict";

(function () {
  const rowCount = 25;
  const voltkit = window.voltkitPage;
  const rowsBox = document.getElementById("screen-rows");
  const table = document.getElementById("curve-table");
  const tableBody = table.querySelector("tbody");
  const announcer = document.getElementById("announce");
  const copyButton = document.getElementById("copy-text");
  const measure = document.createElement("canvas").getContext("2d");

  const rowElements = [];
  for (let n = 0; n < rowCount; ++n) {
    const row = document.createElement("div");
    row.className = "screen-row";
    rowsBox.appendChild(row);
    rowElements.push(row);
  }

  let rows = new Array(rowCount).fill("");
  let columns = 80;
  let cursorRow = 1;
  let curve = "";
  // The screen at the last wait, and what happened since: keys that only edit the line being
  // typed are echoed there, and the echo is not read out.
  let rowsAtWait = null;
  let cursorRowAtWait = 1;
  let curveAtWait = "";
  let committed = false;

  // The rows are laid out on the text screen's own 640 x 400 grid, at a legible size, and
  // scaled onto the screen; the font's advance is stretched to the cell's width.
  const gridWidth = 640;
  const gridHeight = 400;
  function fitRows(box) {
    const fontSize = parseFloat(getComputedStyle(rowsBox).fontSize);
    measure.font = `${fontSize}px monospace`;
    const advance = measure.measureText("0".repeat(columns)).width / columns;
    rowsBox.style.letterSpacing = gridWidth / columns - advance + "px";
    rowsBox.style.transform = `scale(${box.width / gridWidth}, ${box.height / gridHeight})`;
  }

  let lastBox = null;
  voltkit.hooks.layout.push((box) => {
    lastBox = box;
    fitRows(box);
  });
  voltkit.layout();  // the screen may have been laid out before this file was loaded

  function showCurve(lines) {
    const points = lines ? lines.slice(0, -1).split("\n") : [];
    const body = document.createDocumentFragment();
    for (const point of points) {
      const [hz, db] = point.split("\t");
      const row = document.createElement("tr");
      for (const value of [hz, db]) {
        const cell = document.createElement("td");
        cell.textContent = value;
        row.appendChild(cell);
      }
      body.appendChild(row);
    }
    tableBody.replaceChildren(body);
    table.hidden = points.length === 0;
  }

  voltkit.hooks.text.push((text, width, cursor, curveLines) => {
    const shown = text.split("\n");
    for (let n = 0; n < rowCount; ++n) {
      const row = shown[n] || "";
      if (row !== rows[n]) rowElements[n].textContent = row;
    }
    rows = shown;
    cursorRow = cursor;
    if (width !== columns) {
      columns = width;
      if (lastBox) fitRows(lastBox);
    }
    if (curveLines !== curve) {
      curve = curveLines;
      showCurve(curve);
    }
  });

  // Keys that end an entry or a choice: what follows them is read out even on the cursor's row.
  voltkit.hooks.commit.push(() => {
    committed = true;
  });

  // The rows of the screen that were not on it at the last wait, in order.
  function newRows() {
    const before = new Map();
    for (const row of rowsAtWait || []) {
      const text = row.trim();
      if (text) before.set(text, (before.get(text) || 0) + 1);
    }
    const fresh = [];
    for (const row of rows) {
      const text = row.trim();
      if (!text) continue;
      const count = before.get(text) || 0;
      if (count > 0) {
        before.set(text, count - 1);
      } else {
        fresh.push(text);
      }
    }
    return fresh;
  }

  // Only the rows between the cursor then and now changed, and no key ended anything: an echo.
  function onlyEcho() {
    if (committed || !rowsAtWait) return false;
    const low = Math.min(cursorRowAtWait, cursorRow);
    const high = Math.max(cursorRowAtWait, cursorRow);
    for (let n = 0; n < rowCount; ++n) {
      if ((n + 1 < low || n + 1 > high) && (rows[n] || "") !== (rowsAtWait[n] || "")) {
        return false;
      }
    }
    return true;
  }

  function announce(text) {
    // A new node each time, so that the same words said twice are read twice.
    const said = document.createElement("p");
    said.textContent = text;
    announcer.replaceChildren(said);
  }

  voltkit.hooks.wait.push(() => {
    if (!onlyEcho()) {
      const fresh = newRows();
      if (curve && !curveAtWait) fresh.push("The curve's table follows the screen text.");
      if (fresh.length) announce(fresh.join("\n"));
    }
    rowsAtWait = rows.slice();
    curveAtWait = curve;
    cursorRowAtWait = cursorRow;
    committed = false;
  });

  // ---- copying ----

  function screenText() {
    let text = rows.map((row) => row.replace(/\s+$/, "")).join("\n").replace(/\n+$/, "") + "\n";
    if (curve) text += "\nFrequency (Hz)\tLevel (dB)\n" + curve;
    return text;
  }

  function copyThroughSelection(text) {
    const holder = document.createElement("textarea");
    holder.value = text;
    holder.setAttribute("readonly", "");
    holder.className = "visually-hidden";
    document.body.appendChild(holder);
    holder.select();
    const copied = document.execCommand("copy");
    holder.remove();
    return copied;
  }

  copyButton.addEventListener("click", async () => {
    const text = screenText();
    let copied = false;
    try {
      await navigator.clipboard.writeText(text);
      copied = true;
    } catch {
      copied = copyThroughSelection(text);
    }
    announce(copied ? "The screen's text is copied." : "The browser did not allow copying.");
  });

  // A selection over the screen copies as plain text: the rows' see-through styling stays
  // behind.
  document.addEventListener("copy", (event) => {
    const selection = document.getSelection();
    if (!selection || selection.isCollapsed) return;
    const mirror = document.getElementById("screen-text");
    if (!mirror.contains(selection.anchorNode) && !mirror.contains(selection.focusNode)) return;
    event.clipboardData.setData("text/plain", selection.toString());
    event.preventDefault();
  });

  voltkit.screenText = screenText;
})();
