<script>
/* Find a boat: a search box above the first results table; typing part of a name, club or sail
   number shows only the rows of every table that hold it. */
(function () {
  var tables = keelmark.tables();
  if (tables.length === 0) { return; }
  var box = document.createElement("input");
  box.type = "search";
  box.placeholder = "Find a boat, a sailor or a club";
  box.setAttribute("aria-label", box.placeholder);
  box.style.cssText = "display: block; width: 100%; max-width: 24em; margin: 0.5em 0; padding: 0.4em; font-size: 1em;";
  tables[0].parentNode.insertBefore(box, tables[0]);
  box.addEventListener("input", function () {
    var sought = box.value.trim().toLowerCase();
    tables.forEach(function (table) {
      Array.prototype.forEach.call(keelmark.bodyRows(table), function (row) {
        var text = row.textContent.toLowerCase();
        row.style.display = (sought === "" || text.indexOf(sought) >= 0) ? "" : "none";
      });
    });
  });
})();
</script>
