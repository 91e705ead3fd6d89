// The analyser's SVG text made an element of the page. A template's HTML
// parser reads it in one pass, much faster than an XML parse and an import
// for a large circuit; the drawer writes plain SVG elements and attributes
// and the four escapes &amp; &lt; &gt; &quot;, which both parsers read alike
// (a test holds the two readings of the drawings to each other).
export function svg_element(text) {
  const template = document.createElement('template');
  template.innerHTML = text.replace(/^<\?xml[^>]*\?>\s*/, '');
  return template.content.firstElementChild;
}
