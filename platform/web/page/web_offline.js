// Working without the network: the service worker that keeps the site once it has been visited,
// and the single-file page, whose program comes inside it.
"use strict";

(function () {
  // The single file holds the program gzip-compressed, as base64 text.
  const inside = document.getElementById("voltkit-wasm");
  if (inside) {
    const text = atob(inside.textContent.trim());
    inside.remove();
    const bytes = new Uint8Array(text.length);
    for (let n = 0; n < text.length; ++n) bytes[n] = text.charCodeAt(n);
    const program = new Response(new Blob([bytes]).stream()
      .pipeThrough(new DecompressionStream("gzip"))).arrayBuffer();
    window.Module.instantiateWasm = (imports, receive) => {
      program.then((wasm) => WebAssembly.instantiate(wasm, imports))
        .then((made) => receive(made.instance, made.module))
        .catch((error) => window.Module.onAbort(String(error)));
      return {};
    };
  }
  const served = window.location.protocol === "http:" || window.location.protocol === "https:";
  if (served && "serviceWorker" in navigator) {
    // After the page has loaded, so that it does not slow the first screen.
    window.addEventListener("load", () => {
      navigator.serviceWorker.register("service-worker.js").catch(() => {
        // Without it the page works as before, only not offline.
      });
    });
  }
})();
