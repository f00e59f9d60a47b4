<script>
/* Row highlight: the row under the pointer (or the row last tapped on a phone) stands out, so that
   a boat's results are easy to follow across a wide table. */
(function () {
  var style = document.createElement("style");
  style.textContent = "tr.km-highlight td { background: #ffe58a !important; color: #000000 !important; }";
  document.head.appendChild(style);
  var tapped = null;
  keelmark.tables().forEach(function (table) {
    Array.prototype.forEach.call(keelmark.bodyRows(table), function (row) {
      row.addEventListener("mouseenter", function () { row.classList.add("km-highlight"); });
      row.addEventListener("mouseleave", function () { if (row !== tapped) { row.classList.remove("km-highlight"); } });
      row.addEventListener("click", function () {
        if (tapped !== null) { tapped.classList.remove("km-highlight"); }
        tapped = (tapped === row) ? null : row;
        if (tapped !== null) { tapped.classList.add("km-highlight"); }
      });
    });
  });
})();
</script>
